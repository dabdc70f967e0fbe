#!/usr/bin/env python3
"""Synthesises the game's sounds into assets/sounds: short clips with sox (WAV, 22.05 kHz
mono), the menu music and the workshop ambience with csound (the instruments in
tools/sounds/*.orc, the scores written here), encoded as Ogg Vorbis with a fixed stream serial.

Every random source is seeded (sox -R, csound's `seed`), so a second run writes the same bytes.
Loops (spray, lift, engine, ambience, music) hold a whole number of every period they use.
"""
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(os.path.dirname(os.path.dirname(HERE)), "assets", "sounds")
RATE = 22050
TMP = tempfile.mkdtemp(prefix="spn-sounds-")
_count = 0


def run(*args):
    """Runs a tool quietly; on failure shows what it said."""
    done = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if done.returncode != 0:
        sys.stderr.write(done.stdout)
        raise SystemExit(f"build-sounds: {args[0]} failed")


def tmp():
    global _count
    _count += 1
    return os.path.join(TMP, f"part{_count}.wav")


def sox_make(length, *chain):
    """A new clip from sox's synthesiser: `chain` is the synth arguments and effects after it."""
    path = tmp()
    run("sox", "-R", "-n", "-r", str(RATE), "-c", "1", "-b", "16", path, "synth", str(length), *chain)
    return path


def effect(clip, *chain):
    path = tmp()
    run("sox", "-R", clip, path, *chain)
    return path


def mix(*clips):
    """Clips laid over each other; each is (clip, start seconds, gain)."""
    placed = [effect(c, "pad", str(at), "0", "vol", str(g)) for c, at, g in clips]
    path = tmp()
    run("sox", "-R", "-m", *placed, path) if len(placed) > 1 else shutil.copy(placed[0], path)
    return path


def save(clip, name, peak_db=-1.0, length=None):
    """Normalises to `peak_db` and writes assets/sounds/NAME.wav, cut to `length` seconds."""
    chain = ["norm", str(peak_db)] + (["pad", "0", str(length), "trim", "0", str(length)] if length else [])
    run("sox", "-R", clip, "-r", str(RATE), "-c", "1", "-b", "16", os.path.join(OUT, name + ".wav"), *chain)
    print(f"wrote assets/sounds/{name}.wav")


def note(n):
    """Frequency of a MIDI note number."""
    return 440.0 * 2 ** ((n - 69) / 12)


def decaying(kind, freq, length, fall=None):
    """A tone dying away fast: `fall` is where it reaches silence (default its whole length)."""
    return sox_make(length, kind, f"{freq:.2f}", "fade", "l", "0", str(length), str(fall or length))


# ---------------------------------------------------------------------------------------------


def click():
    body = decaying("sine", 1700, 0.035)
    snap = sox_make(0.006, "whitenoise", "highpass", "3000", "fade", "t", "0", "0.006", "0.006")
    save(mix((body, 0, 0.8), (snap, 0, 0.4)), "click", -3)


def tick():
    low = decaying("sine", 1046.5, 0.07)
    high = decaying("sine", 2093, 0.03)
    knock = sox_make(0.01, "pinknoise", "bandpass", "1500", "2q", "fade", "t", "0", "0.01", "0.01")
    save(mix((low, 0, 0.8), (high, 0, 0.3), (knock, 0, 0.5)), "tick", -3)


def screwdriver():
    """A screw biting as it turns: soft gritty scrapes, four a second, as a loop."""
    scrape = sox_make(0.09, "brownnoise", "bandpass", "1800", "1.5q", "fade", "h", "0.02", "0.09", "0.05")
    squeak = decaying("sine", 2600, 0.06)
    grain = mix((scrape, 0, 1.0), (squeak, 0.01, 0.08))
    steps = [(grain, k * 0.25 + (0.02 if k % 2 else 0.0), 0.7 + 0.1 * (k % 3)) for k in range(4)]
    save(mix(*steps), "screwdriver", -4, length=1.0)


def ratchet():
    """The wheel wrench's ratchet: a run of hard, bright pawl clicks."""
    pawl = sox_make(0.012, "whitenoise", "highpass", "2500", "fade", "l", "0", "0.012", "0.012")
    ring = decaying("sine", 3400, 0.04)
    body = decaying("sine", 900, 0.025)
    one = mix((pawl, 0, 1.0), (ring, 0, 0.35), (body, 0, 0.3))
    run_ = [(one, k * 0.085, 1.0 - 0.05 * (k % 2)) for k in range(8)]
    save(mix(*run_), "wheel_wrench", -3, length=0.8)


def spray():
    hiss = sox_make(2.0, "whitenoise", "highpass", "1500", "lowpass", "9000", "tremolo", "6", "8")
    save(hiss, "spray_hiss", -6, length=2.0)


def lift():
    """The lift's motor and pump: 50 and 100 Hz with a slow throb, two seconds to loop."""
    motor = sox_make(2.0, "sawtooth", "100", "lowpass", "700", "tremolo", "4", "20")
    hum = sox_make(2.0, "sine", "50")
    whine = sox_make(2.0, "sine", "400", "tremolo", "2", "60")
    save(mix((motor, 0, 0.6), (hum, 0, 0.5), (whine, 0, 0.06)), "lift_hum", -5, length=2.0)


def engine():
    """A four-cylinder at idle: 30 firings a second, rough and low, two seconds to loop."""
    firing = sox_make(2.0, "square", "30", "lowpass", "260", "overdrive", "12")
    rumble = sox_make(2.0, "brownnoise", "lowpass", "180", "tremolo", "15", "70")
    tone = sox_make(2.0, "sine", "60", "tremolo", "30", "40")
    save(mix((firing, 0, 0.6), (rumble, 0, 0.5), (tone, 0, 0.4)), "car_engine", -5, length=2.0)


def engine_start():
    """The key turned: the starter cranks for a second, the engine catches, revs and settles
    towards idle, so the idle loop can follow it."""
    crank = sox_make(1.0, "sawtooth", "140", "lowpass", "900", "tremolo", "5", "80", "fade", "t", "0.02", "1.0", "0.1")
    whine = sox_make(1.0, "sine", "520-600", "tremolo", "5", "60", "fade", "t", "0.02", "1.0", "0.1")
    catch = sox_make(1.4, "square", "30-48", "lowpass", "320", "overdrive", "14", "fade", "t", "0.03", "1.4", "0.3")
    settle = sox_make(0.8, "square", "48-30", "lowpass", "260", "overdrive", "12", "fade", "t", "0.1", "0.8", "0.3")
    rumble = sox_make(2.2, "brownnoise", "lowpass", "180", "tremolo", "15", "70", "fade", "t", "0.9", "2.2", "0.3")
    save(mix((crank, 0, 0.6), (whine, 0, 0.15), (catch, 0.9, 0.7), (settle, 1.4, 0.6), (rumble, 0, 0.4)),
         "engine_start", -3, length=2.2)


def cash():
    """The till: a drawer's clunk, then a bright bell and two coins."""
    drawer = sox_make(0.09, "brownnoise", "bandpass", "700", "2q", "fade", "l", "0", "0.09", "0.09")
    bell = mix(*[(decaying("sine", f, 0.9), 0.0, g) for f, g in ((2093, 0.6), (2637, 0.45), (3136, 0.35),
                                                                  (4186, 0.15))])
    coin = mix((decaying("sine", 5274, 0.12), 0, 0.5), (decaying("sine", 6272, 0.1), 0, 0.3))
    save(mix((drawer, 0, 0.8), (bell, 0.07, 0.9), (coin, 0.2, 0.5), (coin, 0.3, 0.4)), "cash", -2, length=1.0)


def pluck(freq, length):
    return sox_make(length, "pluck", f"{freq:.2f}", "fade", "l", "0", str(length), str(length))


def complete():
    """Done: a rising major arpeggio landing on a held chord."""
    notes = [72, 76, 79, 84]
    parts = [(pluck(note(n), 0.4), k * 0.1, 0.8) for k, n in enumerate(notes)]
    parts += [(pluck(note(n), 1.1), 0.42, 0.5) for n in (72, 76, 79, 84)]
    sparkle = decaying("sine", note(96), 0.5)
    save(mix(*parts, (sparkle, 0.42, 0.15)), "complete", -2, length=1.6)


def fail():
    """Out of time: four falling notes, the last one sagging."""
    parts = []
    for k, n in enumerate((67, 66, 65)):
        tone = sox_make(0.26, "square", f"{note(n):.2f}", "lowpass", "1200", "fade", "t", "0.01", "0.26", "0.06")
        parts.append((tone, k * 0.3, 0.6))
    last = sox_make(0.9, "square", f"{note(64):.2f}-{note(62):.2f}", "lowpass", "1000", "tremolo", "6", "25",
                    "fade", "t", "0.01", "0.9", "0.5")
    save(mix(*parts, (last, 0.9, 0.6)), "fail", -5, length=1.8)


BAR = 2.0                      # seconds: 4/4 at 120 beats a minute
EIGHTH = BAR / 8
CHORDS = [(48, (60, 64, 67)), (45, (57, 60, 64)), (41, (57, 60, 65)), (43, (59, 62, 67))]  # C Am F G
# Melodies over the four chords: (note, start, length) in eighths.
PHRASE_A = [[(76, 0, 2), (79, 2, 2), (84, 4, 3), (79, 7, 1)],
            [(81, 0, 2), (79, 2, 1), (76, 3, 1), (72, 4, 4)],
            [(77, 0, 2), (81, 2, 2), (84, 4, 2), (81, 6, 2)],
            [(79, 0, 3), (77, 3, 1), (74, 4, 2), (71, 6, 2)]]
PHRASE_B = [[(72, 0, 1), (76, 1, 1), (79, 2, 2), (76, 4, 1), (79, 5, 1), (84, 6, 2)],
            [(84, 0, 2), (83, 2, 1), (81, 3, 1), (76, 4, 4)],
            [(77, 0, 1), (81, 1, 1), (84, 2, 2), (86, 4, 2), (84, 6, 2)],
            [(83, 0, 2), (79, 2, 2), (74, 4, 2), (79, 6, 2)]]


def music_score():
    """16 bars, 32 seconds: the groove alone, then two tunes over it, then the first again.
    Nothing rings past the end, so the loop joins cleanly."""
    lines = []

    def ev(instr, start, length, *args):
        lines.append(f"i{instr} {start:.4f} {length:.4f} " + " ".join(f"{a:.4f}" for a in args))

    for bar in range(16):
        t0 = bar * BAR
        root, chord = CHORDS[bar % 4]
        for k, step in enumerate((0, 12, 0, 7, 0, 12, 7, 12)):
            ev(1, t0 + k * EIGHTH, EIGHTH * 0.85, note(root - 12 + step), 0.32)
        for k in (1, 3, 5, 7):
            for i, n in enumerate(chord):
                ev(2, t0 + k * EIGHTH, EIGHTH * 0.7, note(n), 0.09, 0.3 + 0.2 * i)
        for beat in range(4):
            ev(10, t0 + beat * 2 * EIGHTH, 0.3, 0.8 if beat % 2 == 0 else 0.45)
            if beat % 2 == 1:
                ev(11, t0 + beat * 2 * EIGHTH, 0.16, 0.35)
        for k in range(8):
            ev(12, t0 + k * EIGHTH, 0.05, 0.12 if k % 2 else 0.07, 0.65)
        if bar == 15:  # a fill into the top of the loop
            for k in (5, 6, 7):
                ev(11, t0 + k * EIGHTH, 0.12, 0.25)
        phrase = {1: PHRASE_A, 2: PHRASE_B, 3: PHRASE_A}.get(bar // 4)
        if phrase:
            for n, at, length in phrase[bar % 4]:
                ev(3, t0 + at * EIGHTH, length * EIGHTH * 0.9, note(n), 0.16)
    lines.append(f"f0 {16 * BAR}")
    return lines


def ambience_score(length=20.0):
    lines = [f"i1 0 {length}"]
    for at, amp, pitch in ((2.3, 0.5, 1.0), (7.9, 0.35, 1.3), (13.4, 0.45, 0.8), (17.2, 0.3, 1.1)):
        lines.append(f"i2 {at} 1.2 {amp} {pitch}")
    lines.append("i3 10.5 0.7 0.06")
    lines.append("i3 11.6 0.4 0.05")
    lines.append(f"f0 {length}")
    return lines


def csound_ogg(orchestra, score, name, quality, length, peak_db):
    """Renders an orchestra under a score and encodes it as assets/sounds/NAME.ogg."""
    csd = os.path.join(TMP, name + ".csd")
    with open(os.path.join(HERE, orchestra)) as orc, open(csd, "w") as out:
        out.write("<CsoundSynthesizer>\n<CsInstruments>\n" + orc.read() + "</CsInstruments>\n<CsScore>\n")
        out.write("\n".join(score) + "\ne\n</CsScore>\n</CsoundSynthesizer>\n")
    raw = tmp()
    run("csound", "-d", "-m0", "--nopeaks", "-W", "-o", raw, csd)
    # Exactly the loop's length (release tails end past it), with headroom for the encoder.
    wav = effect(raw, "norm", str(peak_db), "trim", "0", str(length))
    ogg = os.path.join(OUT, name + ".ogg")
    # oggenc takes its stream serial from the clock unless told.
    run("oggenc", "-Q", "-q", str(quality), "--serial", "5051", "-o", ogg, wav)
    print(f"wrote assets/sounds/{name}.ogg")


def main():
    os.makedirs(OUT, exist_ok=True)
    try:
        for make in (click, tick, screwdriver, ratchet, spray, lift, engine, engine_start, cash, complete, fail):
            make()
        csound_ogg("menu_music.orc", music_score(), "menu_music", 3, 16 * BAR, -1.5)
        csound_ogg("ambience.orc", ambience_score(), "workshop_ambience", 1, 20.0, -8)
    finally:
        shutil.rmtree(TMP)


if __name__ == "__main__":
    sys.exit(main())
