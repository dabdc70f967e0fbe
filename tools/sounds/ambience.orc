; The workshop's ambience: room tone, the lights' hum, far-off work. The score comes from
; build_sounds.py.
sr = 22050
ksmps = 30
nchnls = 1
0dbfs = 1

; Room tone and hum, for the whole loop: a whole number of each period fits in it.
instr 1
  anoi  rand 0.5
  anoi  butlp anoi, 260
  kwob  oscili 0.25, 0.25
  ahum  oscili 0.03 * (1 + kwob), 100
  ahum2 oscili 0.012, 200
        out anoi * 0.35 + ahum + ahum2
endin

; A metal part set down far away: inharmonic partials, dulled by distance. p4 amplitude,
; p5 pitch scale.
instr 2
  a1    oscili 1.0, 523 * p5
  a2    oscili 0.7, 1244 * p5
  a3    oscili 0.5, 2215 * p5
  a4    oscili 0.3, 3120 * p5
  k1    expseg 1, p3, 0.001
  k2    expseg 1, p3 * 0.5, 0.001, p3 * 0.5, 0.001
  asig  = (a1 + a2) * k1 + (a3 + a4) * k2
  asig  butlp asig, 2500
        out asig * p4 * 0.25
endin

; An air tool in the next bay. p4 amplitude.
instr 3
  kenv  linseg 0, 0.05, 1, p3 - 0.15, 0.8, 0.1, 0
  anoi  rand p4
  anoi  butbp anoi, 3000, 2000
  kbuzz oscili 0.3, 35
        out anoi * kenv * (0.7 + kbuzz)
endin
