; The menu music's instruments. The score comes from build_sounds.py.
sr = 44100
ksmps = 32
nchnls = 2
0dbfs = 1

; Bass: a saw through a low-pass that opens with each note. p4 Hz, p5 amplitude.
instr 1
  kenv  expsegr 1, p3, 0.3, 0.04, 0.001
  asig  vco2 p5, p4
  afil  moogladder asig, 250 + 1400 * kenv, 0.35
  aout  = afil * kenv
        outs aout * 0.9, aout * 0.9
endin

; Keys: short square stabs on the off-beats. p4 Hz, p5 amplitude, p6 pan (0 left, 1 right).
instr 2
  kenv  expseg 1, p3, 0.002
  asig  vco2 p5, p4, 10
  afil  moogladder asig, 700 + 2600 * kenv, 0.15
  aout  = afil * kenv
        outs aout * (1 - p6), aout * p6
endin

; Lead: a triangle with a late vibrato. p4 Hz, p5 amplitude.
instr 3
  kvib  linseg 0, 0.12, 0, 0.2, 1
  klfo  lfo 0.006 * kvib, 5.5
  kenv  linsegr 0, 0.01, 1, p3, 0.7, 0.06, 0
  asig  vco2 p5, p4 * (1 + klfo), 12
  afil  butlp asig, 5000
  aout  = afil * kenv
        outs aout * 0.85, aout
endin

; Kick: a sine falling from 130 to 45 Hz. p4 amplitude.
instr 10
  kf    expseg 130, 0.08, 45, p3, 40
  kenv  expseg 1, p3, 0.001
  asig  oscili p4 * kenv, kf
        outs asig, asig
endin

; Snare: a rattle of noise over a short tone. p4 amplitude.
instr 11
  kenv  expseg 1, p3, 0.001
  anoi  rand p4
  anoi  butbp anoi, 3200, 2500
  aton  oscili p4 * 0.5, 185
  aout  = (anoi + aton) * kenv
        outs aout, aout
endin

; Hat: a tick of bright noise. p4 amplitude, p5 pan.
instr 12
  kenv  expseg 1, p3, 0.001
  anoi  rand p4
  anoi  buthp anoi, 7500
  aout  = anoi * kenv
        outs aout * (1 - p5), aout * p5
endin
