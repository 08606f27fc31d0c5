"""Sound recipes: every effect and the map music, made with sox and encoded with lame.

Each recipe is a list of sox 'synth' voices (mixed), followed by effects; the result is normalised to the
recipe's peak level (dBFS) and encoded to MP3. The music is a note list rendered voice by voice.
"""
import os
import shutil
import subprocess
import tempfile
from concurrent.futures import ThreadPoolExecutor

RATE = 44100
NOTE_INDEX = {"C": 0, "C#": 1, "Db": 1, "D": 2, "D#": 3, "Eb": 3, "E": 4, "F": 5, "F#": 6, "Gb": 6, "G": 7,
              "G#": 8, "Ab": 8, "A": 9, "A#": 10, "Bb": 10, "B": 11}


def freq(note):
    """'A4' -> 440.0"""
    name, octave = note[:-1], int(note[-1])
    n = NOTE_INDEX[name] + 12 * (octave + 1)
    return 440.0 * 2 ** ((n - 69) / 12.0)


def sox(*args):
    subprocess.run(["sox", "-R", "-V1"] + [str(a) for a in args], check=True)


def tone(out, dur, wave, f, attack=0.003, decay=None, vol=1.0, extra=()):
    """One synthesised voice with an attack and an exponential-ish decay (fade out over the rest)."""
    decay = dur - attack if decay is None else decay
    fspec = [f] if isinstance(f, str) else ["%.3f" % f]
    if fspec == [""]:
        fspec = []
    sox("-n", "-r", RATE, "-c", 1, "-b", 16, out, "synth", "%.4f" % dur, wave, *fspec,
        "fade", "q" if wave != "pluck" else "t", "%.4f" % attack, "%.4f" % dur, "%.4f" % decay, "vol", vol, *extra)


def mix(out, parts, offsets=None):
    """Mixes voices (each delayed by its offset in seconds) without the default 1/n scaling."""
    tmp = []
    args = []
    for i, p in enumerate(parts):
        off = offsets[i] if offsets else 0
        if off > 0:
            q = p + ".pad.wav"
            sox(p, q, "pad", "%.4f" % off)
            tmp.append(q)
            p = q
        args += ["-v", "1", p]
    if len(parts) == 1:
        shutil.copyfile(args[-1], out)
    else:
        sox("-m", *args, out)
    for q in tmp:
        os.remove(q)


def finish(src, dst_mp3, peak_db, effects=(), bitrate=64, stereo=False):
    norm = src + ".norm.wav"
    sox(src, norm, *effects, "gain", "-n", peak_db)
    os.makedirs(os.path.dirname(dst_mp3), exist_ok=True)
    subprocess.run(["lame", "--quiet", "-m", "j" if stereo else "m", "-b", str(bitrate), "--noreplaygain",
                    norm, dst_mp3], check=True)


# -- effects ------------------------------------------------------------------------------------------------

def fx_tap(d):
    a, b = os.path.join(d, "a.wav"), os.path.join(d, "b.wav")
    tone(a, 0.07, "sine", "1500-520", 0.001, 0.065)
    tone(b, 0.02, "pinknoise", "", 0.0005, 0.018, vol=0.25, extra=("highpass", 2500))
    out = os.path.join(d, "out.wav")
    mix(out, [a, b])
    return out, ("pad", 0, 0.02)


def fx_hint(d):
    a, b = os.path.join(d, "a.wav"), os.path.join(d, "b.wav")
    tone(a, 0.5, "sine", freq("E6"), 0.002, 0.48)
    tone(b, 0.55, "sine", freq("B6"), 0.002, 0.5, vol=0.8)
    c = os.path.join(d, "c.wav")
    tone(c, 0.5, "sine", freq("E7"), 0.002, 0.3, vol=0.18)
    out = os.path.join(d, "out.wav")
    mix(out, [a, b, c], [0, 0.09, 0.09])
    return out, ("reverb", 30, 50, 60)


def fx_undo(d):
    a, b = os.path.join(d, "a.wav"), os.path.join(d, "b.wav")
    tone(a, 0.16, "sine", "880-330", 0.004, 0.15)
    tone(b, 0.14, "pinknoise", "", 0.08, 0.06, vol=0.22, extra=("bandpass", 1800, "1.2q"))
    out = os.path.join(d, "out.wav")
    mix(out, [b, a], [0, 0.03])
    return out, ()


def fx_tick(d):
    a = os.path.join(d, "a.wav")
    tone(a, 0.035, "square", 2100, 0.001, 0.033, vol=0.5, extra=("lowpass", 5000))
    return a, ("pad", 0, 0.01)


def fx_move(d):
    a, b = os.path.join(d, "a.wav"), os.path.join(d, "b.wav")
    tone(a, 0.13, "pinknoise", "", 0.03, 0.1, extra=("highpass", 1200, "lowpass", 7000))
    tone(b, 0.05, "sine", "220-120", 0.001, 0.049, vol=0.5)
    out = os.path.join(d, "out.wav")
    mix(out, [a, b], [0, 0.09])
    return out, ()


FOLD_NOTES = ["C5", "D5", "E5", "G5", "A5", "C6", "D6"]


def fx_fold(n):
    def make(d):
        f = freq(FOLD_NOTES[n - 1])
        a, b, c = (os.path.join(d, x + ".wav") for x in "abc")
        tone(a, 0.45, "sine", f, 0.002, 0.43)
        tone(b, 0.2, "sine", f * 3.0, 0.001, 0.19, vol=0.22)
        tone(c, 0.3, "sine", f * 2.0, 0.001, 0.29, vol=0.3)
        out = os.path.join(d, "out.wav")
        mix(out, [a, b, c])
        return out, ("reverb", 20, 50, 40)
    return make


def fx_warning(d):
    a, b = os.path.join(d, "a.wav"), os.path.join(d, "b.wav")
    tone(a, 0.12, "triangle", freq("A3"), 0.004, 0.1, extra=("lowpass", 1200))
    tone(b, 0.2, "triangle", freq("F3"), 0.004, 0.18, extra=("lowpass", 1000))
    out = os.path.join(d, "out.wav")
    mix(out, [a, b], [0, 0.12])
    return out, ()


def fx_deal(d):
    parts, offs = [], []
    for i in range(28):
        p = os.path.join(d, "f%02d.wav" % i)
        hp = 1500 + (i * 397) % 1400
        tone(p, 0.03, "pinknoise", "", 0.002, 0.026, vol=0.8 + 0.2 * ((i * 7) % 3) / 2,
             extra=("highpass", hp, "lowpass", 8000))
        parts.append(p)
        offs.append(0.02 + i * 0.024 + ((i * 13) % 5) * 0.002)
    out = os.path.join(d, "out.wav")
    mix(out, parts, offs)
    return out, ("reverb", 15, 50, 30)


def fx_win(d):
    parts, offs = [], []
    seq = [("C5", 0), ("E5", 0.12), ("G5", 0.24), ("C6", 0.36)]
    for i, (n, t) in enumerate(seq):
        p = os.path.join(d, "n%d.wav" % i)
        tone(p, 0.4, "sawtooth", freq(n), 0.01, 0.3, vol=0.5, extra=("lowpass", 2600))
        parts.append(p)
        offs.append(t)
    for i, n in enumerate(["C5", "E5", "G5", "C6"]):
        p = os.path.join(d, "c%d.wav" % i)
        tone(p, 1.5, "sawtooth", freq(n), 0.03, 1.3, vol=0.35, extra=("lowpass", 2200))
        parts.append(p)
        offs.append(0.5)
    for i, n in enumerate(["C7", "G7", "E7", "C8"]):
        p = os.path.join(d, "s%d.wav" % i)
        tone(p, 0.3, "sine", freq(n), 0.002, 0.28, vol=0.25)
        parts.append(p)
        offs.append(0.55 + i * 0.1)
    out = os.path.join(d, "out.wav")
    mix(out, parts, offs)
    return out, ("reverb", 40, 50, 70)


def fx_settlement(d):
    parts, offs = [], []
    for i, (n, t) in enumerate([("G5", 0), ("C6", 0.1), ("E6", 0.2), ("G6", 0.3)]):
        p = os.path.join(d, "n%d.wav" % i)
        tone(p, 1.0, "sine", freq(n), 0.002, 0.95)
        q = os.path.join(d, "h%d.wav" % i)
        tone(q, 0.5, "sine", freq(n) * 2.76, 0.001, 0.45, vol=0.2)
        parts += [p, q]
        offs += [t, t]
    out = os.path.join(d, "out.wav")
    mix(out, parts, offs)
    return out, ("reverb", 40, 50, 60)


def fx_coin(d):
    a, b = os.path.join(d, "a.wav"), os.path.join(d, "b.wav")
    tone(a, 0.08, "square", freq("B5"), 0.001, 0.02, vol=0.4, extra=("lowpass", 6000))
    tone(b, 0.4, "square", freq("E6"), 0.001, 0.38, vol=0.4, extra=("lowpass", 6000))
    out = os.path.join(d, "out.wav")
    mix(out, [a, b], [0, 0.07])
    return out, ("reverb", 10, 50, 30)


def fx_greening(d):
    parts, offs = [], []
    notes = ["D6", "F#6", "A6", "B6", "D7", "E7", "F#7", "A7", "B7", "D8"]
    for i in range(22):
        n = notes[(i * 3) % len(notes)] if i < 18 else notes[-1 - (i % 3)]
        p = os.path.join(d, "s%02d.wav" % i)
        tone(p, 0.35, "sine", freq(n) * (1 + ((i * 5) % 7) * 0.002), 0.002, 0.33, vol=0.3 + 0.02 * (i % 5))
        parts.append(p)
        offs.append(0.05 + i * 0.065)
    pad = os.path.join(d, "pad.wav")
    tone(pad, 1.9, "sine", "%0.2f-%0.2f" % (freq("D4"), freq("D5")), 0.6, 1.0, vol=0.4)
    pad2 = os.path.join(d, "pad2.wav")
    tone(pad2, 1.9, "sine", "%0.2f-%0.2f" % (freq("A4"), freq("A5")), 0.6, 1.0, vol=0.3)
    out = os.path.join(d, "out.wav")
    mix(out, parts + [pad, pad2], offs + [0, 0])
    return out, ("reverb", 50, 50, 80)


def fx_growing(d):
    a, b = os.path.join(d, "a.wav"), os.path.join(d, "b.wav")
    tone(a, 0.5, "sine", "260-780", 0.02, 0.3, extra=("tremolo", 18, 40))
    tone(b, 0.5, "triangle", "390-1170", 0.02, 0.3, vol=0.3)
    out = os.path.join(d, "out.wav")
    mix(out, [a, b])
    return out, ("reverb", 20, 50, 40)


def fx_grew(d):
    a, b = os.path.join(d, "a.wav"), os.path.join(d, "b.wav")
    tone(a, 0.55, "sine", "260-1040", 0.02, 0.3, extra=("tremolo", 18, 40))
    tone(b, 0.55, "triangle", "390-1560", 0.02, 0.3, vol=0.3)
    parts, offs = [a, b], [0, 0]
    for i, n in enumerate(["C6", "E6", "G6", "C7"]):
        p = os.path.join(d, "c%d.wav" % i)
        tone(p, 0.9, "sine", freq(n), 0.002, 0.85, vol=0.45)
        parts.append(p)
        offs.append(0.45 + 0.05 * i)
    out = os.path.join(d, "out.wav")
    mix(out, parts, offs)
    return out, ("reverb", 40, 50, 70)


def fx_drop(d):
    a, b = os.path.join(d, "a.wav"), os.path.join(d, "b.wav")
    tone(a, 0.09, "sine", "1400-320", 0.001, 0.085)
    tone(b, 0.12, "pinknoise", "", 0.002, 0.11, vol=0.2, extra=("bandpass", 3000, "1q"))
    c = os.path.join(d, "c.wav")
    tone(c, 0.08, "sine", "900-1500", 0.001, 0.07, vol=0.35)
    out = os.path.join(d, "out.wav")
    mix(out, [a, b, c], [0, 0.05, 0.08])
    return out, ("reverb", 30, 50, 50)


def fx_unlock(d):
    a, b = os.path.join(d, "a.wav"), os.path.join(d, "b.wav")
    tone(a, 0.25, "sine", "180-90", 0.002, 0.24)
    tone(b, 0.05, "whitenoise", "", 0.001, 0.045, vol=0.5, extra=("highpass", 3000))
    parts, offs = [b, a], [0, 0.01]
    c = os.path.join(d, "c.wav")
    tone(c, 0.06, "whitenoise", "", 0.001, 0.05, vol=0.4, extra=("bandpass", 4000, "2q"))
    parts.append(c)
    offs.append(0.18)
    for i, n in enumerate(["G5", "C6", "E6", "G6", "C7"]):
        p = os.path.join(d, "n%d.wav" % i)
        tone(p, 0.6, "sine", freq(n), 0.002, 0.55, vol=0.4)
        parts.append(p)
        offs.append(0.3 + i * 0.07)
    out = os.path.join(d, "out.wav")
    mix(out, parts, offs)
    return out, ("reverb", 40, 50, 60)


def fx_talk(d):
    """A 2.5 s babble of short syllables for the mascot's speech bubbles."""
    parts, offs = [], []
    t = 0.0
    pitches = [420, 520, 470, 600, 380, 560, 500, 440, 620, 480, 540, 400]
    i = 0
    while t < 2.38:
        dur = 0.07 + 0.03 * ((i * 5) % 3)
        f = pitches[i % len(pitches)]
        p = os.path.join(d, "y%02d.wav" % i)
        tone(p, dur, "square", "%d-%d" % (f, int(f * (0.82 + 0.06 * (i % 4)))), 0.006, dur - 0.01, vol=0.5,
             extra=("lowpass", 1800, "bandpass", 900 + 150 * (i % 4), "0.8q"))
        parts.append(p)
        offs.append(t)
        t += dur + 0.035 + 0.02 * ((i * 7) % 3) + (0.12 if i % 6 == 5 else 0)
        i += 1
    out = os.path.join(d, "out.wav")
    mix(out, parts, offs)
    return out, ("pad", 0, 0.2, "trim", 0, 2.5)


# -- music --------------------------------------------------------------------------------------------------

BPM = 100
BEAT = 60.0 / BPM
BARS = 16


def render_track(d, name, events, total, wave, decay_ratio=0.9, vol=1.0, extra=()):
    """events: (start_beat, length_beat, note or None); rendered back to back into one mono track."""
    files = []
    t = 0.0
    events = sorted(events)
    for k, (start, length, note) in enumerate(events):
        st = start * BEAT
        if st > t + 1e-6:
            gap = os.path.join(d, "%s_g%03d.wav" % (name, k))
            sox("-n", "-r", RATE, "-c", 1, "-b", 16, gap, "trim", 0, "%.5f" % (st - t))
            files.append(gap)
            t = st
        nxt = events[k + 1][0] * BEAT if k + 1 < len(events) else total
        dur = min(length * BEAT, nxt - st)
        p = os.path.join(d, "%s_n%03d.wav" % (name, k))
        f = freq(note)
        if wave == "pluck":
            sox("-n", "-r", RATE, "-c", 1, "-b", 16, p, "synth", "%.5f" % dur, "pluck", "%.3f" % f,
                "fade", "t", 0.002, "%.5f" % dur, "%.5f" % min(0.03, dur / 3), "vol", vol, *extra)
        else:
            sox("-n", "-r", RATE, "-c", 1, "-b", 16, p, "synth", "%.5f" % dur, wave, "%.3f" % f,
                "fade", "q", 0.01, "%.5f" % dur, "%.5f" % (dur * decay_ratio), "vol", vol, *extra)
        files.append(p)
        t = st + dur
    if t < total - 1e-6:
        gap = os.path.join(d, "%s_end.wav" % name)
        sox("-n", "-r", RATE, "-c", 1, "-b", 16, gap, "trim", 0, "%.5f" % (total - t))
        files.append(gap)
    out = os.path.join(d, name + ".wav")
    sox(*files, out)
    return out


def drum_track(d, name, hits, total, kind):
    """hits: beats; kind 'doum' (low drum) or 'tek' (rim click)."""
    files, offs = [], []
    for k, b in enumerate(hits):
        p = os.path.join(d, "%s_%03d.wav" % (name, k))
        if kind == "doum":
            tone(p, 0.3, "sine", "120-60", 0.002, 0.28, vol=0.9)
        else:
            tone(p, 0.06, "pinknoise", "", 0.001, 0.055, vol=0.5, extra=("bandpass", 2500 + 300 * (k % 3), "1.5q"))
        files.append(p)
        offs.append(b * BEAT)
    # place hits by concatenating silence so the track is exactly 'total' long
    seq = []
    t = 0.0
    for k, (p, o) in enumerate(zip(files, offs)):
        if o > t + 1e-6:
            g = os.path.join(d, "%s_g%03d.wav" % (name, k))
            sox("-n", "-r", RATE, "-c", 1, "-b", 16, g, "trim", 0, "%.5f" % (o - t))
            seq.append(g)
            t = o
        nxt = offs[k + 1] if k + 1 < len(offs) else total
        q = p + ".cut.wav"
        sox(p, q, "trim", 0, "%.5f" % min(nxt - o, 0.3), "pad", 0, "%.5f" % max(0, min(nxt - o, 0.3) - 0.3))
        seq.append(q)
        t = o + min(nxt - o, 0.3)
    if t < total:
        g = os.path.join(d, "%s_end.wav" % name)
        sox("-n", "-r", RATE, "-c", 1, "-b", 16, g, "trim", 0, "%.5f" % (total - t))
        seq.append(g)
    out = os.path.join(d, name + ".wav")
    sox(*seq, out)
    return out


def music(d):
    """A gentle desert tune in D dorian, 16 bars at 100 bpm (38.4 s), built to loop."""
    total = BARS * 4 * BEAT
    chords = ["D", "C", "D", "A", "D", "C", "G", "A"] * 2
    roots = {"D": "D2", "C": "C2", "G": "G2", "A": "A2"}
    fifth = {"D": "A2", "C": "G2", "G": "D3", "A": "E3"}
    bass = []
    for bar, c in enumerate(chords):
        b0 = bar * 4
        bass += [(b0, 1.5, roots[c]), (b0 + 1.5, 0.5, fifth[c]), (b0 + 2, 1.5, roots[c]), (b0 + 3.5, 0.5, fifth[c])]
    arp_notes = {"D": ["D4", "F4", "A4", "D5"], "C": ["C4", "E4", "G4", "C5"], "G": ["G3", "B3", "D4", "G4"],
                 "A": ["A3", "C#4", "E4", "A4"]}
    arp = []
    for bar, c in enumerate(chords):
        ns = arp_notes[c]
        for i in range(8):
            arp.append((bar * 4 + i * 0.5, 0.5, ns[[0, 1, 2, 3, 2, 1, 2, 3][i]]))
    phrase_a = [(0, 1, "A4"), (1, 0.5, "B4"), (1.5, 0.5, "C5"), (2, 1.5, "D5"), (3.5, 0.5, "C5"),
                (4, 1, "B4"), (5, 1, "A4"), (6, 2, "G4"),
                (8, 1, "A4"), (9, 0.5, "C5"), (9.5, 0.5, "B4"), (10, 1, "A4"), (11, 1, "F4"),
                (12, 1.5, "E4"), (13.5, 0.5, "F4"), (14, 2, "E4")]
    phrase_b = [(0, 1, "D5"), (1, 0.5, "E5"), (1.5, 0.5, "F5"), (2, 1.5, "E5"), (3.5, 0.5, "D5"),
                (4, 1, "C5"), (5, 1, "E5"), (6, 2, "D5"),
                (8, 1, "B4"), (9, 1, "D5"), (10, 1, "C5"), (11, 1, "B4"),
                (12, 1, "A4"), (13, 1, "C#5"), (14, 1.5, "D5")]
    melody = [(b + 16 * 0, l, n) for b, l, n in phrase_a] + [(b + 16, l, n) for b, l, n in phrase_b] + \
             [(b + 32, l, n) for b, l, n in phrase_a] + [(b + 48, l, n) for b, l, n in phrase_b]
    doum = [bar * 4 + x for bar in range(BARS) for x in (0, 2.5)]
    tek = [bar * 4 + x for bar in range(BARS) for x in (1, 1.75, 3, 3.5)]
    t_bass = render_track(d, "bass", bass, total, "triangle", 0.7, vol=0.8, extra=("lowpass", 600))
    t_arp = render_track(d, "arp", arp, total, "pluck", vol=0.35, extra=("lowpass", 3000))
    t_mel = render_track(d, "mel", melody, total, "pluck", vol=0.75, extra=("lowpass", 4200))
    t_doum = drum_track(d, "doum", doum, total, "doum")
    t_tek = drum_track(d, "tek", tek, total, "tek")
    drone = os.path.join(d, "drone.wav")
    sox("-n", "-r", RATE, "-c", 1, "-b", 16, drone, "synth", "%.5f" % total, "sine", freq("D3"),
        "synth", "%.5f" % total, "sine", "amod", 0.25, 30, "vol", 0.18, "fade", "t", 0.05, "%.5f" % total, 0.05)
    # stereo: arp left of centre, melody right of centre
    left = os.path.join(d, "left.wav")
    right = os.path.join(d, "right.wav")
    sox("-m", "-v", 1, t_bass, "-v", 0.8, t_arp, "-v", 0.6, t_mel, "-v", 0.9, t_doum, "-v", 0.5, t_tek,
        "-v", 1, drone, left)
    sox("-m", "-v", 1, t_bass, "-v", 0.5, t_arp, "-v", 0.9, t_mel, "-v", 0.9, t_doum, "-v", 0.7, t_tek,
        "-v", 1, drone, right)
    out = os.path.join(d, "music.wav")
    sox("-M", left, right, out)
    return out, ("reverb", 35, 50, 70, 100, 0, 0)


EFFECTS = [  # (file, recipe, peak dBFS)
    ("open_close_tap.mp3", fx_tap, -4),
    ("hint.mp3", fx_hint, -3),
    ("undo.mp3", fx_undo, -3),
    ("score_increase.mp3", fx_tick, -8),
    ("move_card.mp3", fx_move, -4),
    ("warning_useless_1.mp3", fx_warning, -3),
    ("level_opening_deal.mp3", fx_deal, -3),
    ("you_win.mp3", fx_win, -1),
    ("settlement.mp3", fx_settlement, -2),
    ("consume_gold_coin.mp3", fx_coin, -4),
    ("map_greening.mp3", fx_greening, -2),
    ("magic_tree_growing.mp3", fx_growing, -3),
    ("magic_tree_grew.mp3", fx_grew, -2),
    ("drop.mp3", fx_drop, -3),
    ("unlock_new_map.mp3", fx_unlock, -2),
    ("tovik_talk_2.5s.mp3", fx_talk, -4),
] + [("fold_%d.mp3" % n, fx_fold(n), -3) for n in range(1, 8)]


def build(res, work, jobs=8):
    os.makedirs(work, exist_ok=True)
    audio = os.path.join(res, "audio")

    def one(item):
        name, recipe, peak = item
        d = tempfile.mkdtemp(prefix=name.replace(".", "_"), dir=work)
        src, effects = recipe(d)
        finish(src, os.path.join(audio, name), peak, effects)
        shutil.rmtree(d)
        return name

    with ThreadPoolExecutor(max_workers=jobs) as ex:
        for n in ex.map(one, EFFECTS):
            print("sound", n)
    d = tempfile.mkdtemp(prefix="music", dir=work)
    src, effects = music(d)
    finish(src, os.path.join(audio, "map.mp3"), -2, effects, bitrate=96, stereo=True)
    shutil.rmtree(d)
    print("music map.mp3")
