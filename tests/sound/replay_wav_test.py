#!/usr/bin/env python3
"""flightsim-replay --wav: the flight, its CSV and its pictures are the same
with the sound rendered as without; the file is 16-bit stereo PCM at 48 kHz;
a file that cannot be written is said in one line, never a silent success.

Usage: replay_wav_test.py REPLAY_BINARY EXAMPLES_DIR
"""
import os
import struct
import subprocess
import sys
import tempfile

REPLAY, EXAMPLES = sys.argv[1], sys.argv[2]
failures = []


def check(ok, what):
    print(("PASS: " if ok else "FAIL: ") + what)
    if not ok:
        failures.append(what)


def run(*args):
    return subprocess.run([REPLAY, *args], capture_output=True)


with tempfile.TemporaryDirectory() as work:
    wav = os.path.join(work, "mission.wav")
    # The same frames, pictures and rows with and without the sound.
    for name in ("mission.flight", "hard-landing.flight"):
        # Seeded, so the clouds are the same in both runs.
        script = os.path.join(work, name)
        with open(script, "w") as out:
            out.write("seed 7\n" + open(os.path.join(EXAMPLES, name)).read())
        plain_dir, sound_dir = os.path.join(work, "plain"), os.path.join(work, "sound")
        plain = run("--png", plain_dir, "--every", "700", "--size", "320x240", script)
        heard = run("--png", sound_dir, "--every", "700", "--size", "320x240", "--wav", wav, script)
        check(plain.returncode == 0 and heard.returncode == 0, f"{name}: both runs succeed")
        check(plain.stdout == heard.stdout and len(plain.stdout) > 1000, f"{name}: the CSV is the same with --wav")
        pictures = sorted(os.listdir(plain_dir))
        same = pictures == sorted(os.listdir(sound_dir)) and all(
            open(os.path.join(plain_dir, p), "rb").read() == open(os.path.join(sound_dir, p), "rb").read()
            for p in pictures)
        check(same and len(pictures) > 1, f"{name}: every picture is the same with --wav ({len(pictures)})")
        for d in (plain_dir, sound_dir):
            for p in os.listdir(d):
                os.remove(os.path.join(d, p))
            os.rmdir(d)

    # The file's format and length: every frame's time, then the ring-out.
    data = open(wav, "rb").read()
    riff, size, wave, fmt, fmt_size, pcm, channels, rate, byte_rate, align, bits, chunk, data_size = struct.unpack(
        "<4sI4s4sIHHIIHH4sI", data[:44])
    check((riff, wave, fmt, chunk) == (b"RIFF", b"WAVE", b"fmt ", b"data"), "the file is a RIFF WAVE file")
    check((pcm, channels, rate, bits, align, byte_rate) == (1, 2, 48000, 16, 4, 192000),
          "PCM, 2 channels, 48000 Hz, 16 bits")
    check(size == len(data) - 8 and data_size == len(data) - 44, "the sizes in the header are the file's")
    rows = run(os.path.join(EXAMPLES, "hard-landing.flight")).stdout.decode().splitlines()[1:]
    flown_ms = sum(round(float(row.split(",")[1]) * 1000) for row in rows)
    samples = data_size // 4
    # After the end: the ring-out until the sound is below -60 dBFS (at most
    # 5 s), then a 50 ms fade.
    ring_out = samples - flown_ms * 48 - 50 * 48
    check(0 < ring_out <= 5 * 48000, f"the sound lasts the flight and its ring-out ({samples} samples for {flown_ms} ms)")
    last = struct.unpack(f"<{100 * 48 * 2}h", data[44 + (samples - 150 * 48) * 4:44 + (samples - 50 * 48) * 4])
    quiet = max(abs(v) for v in last) < 32767 * 0.001
    check(quiet or ring_out == 5 * 48000,
          f"the ring-out ends below -60 dBFS or after 5 s ({ring_out / 48000:.2f} s, quiet: {quiet})")
    check(not any(name.startswith(".") for name in os.listdir(work)), "no temporary file is left")
    for name in ("mission.flight", "hard-landing.flight"):
        os.remove(os.path.join(work, name))

    # Files that cannot be written.
    mission = os.path.join(EXAMPLES, "mission.flight")
    fifo = os.path.join(work, "fifo.wav")
    os.mkfifo(fifo)
    for target, what in ((work, "a folder"), (os.path.join(work, "missing", "x.wav"), "a missing folder"),
                         (fifo, "a FIFO")):
        result = run("--wav", target, mission)
        lines = result.stderr.decode().strip().splitlines()
        check(result.returncode == 1 and len(lines) == 1 and "sound track" in lines[0],
              f"--wav into {what}: status 1 and one line ({result.returncode}: {lines})")
    # A relative name is taken from the folder the tool was started in.
    result = subprocess.run([REPLAY, "--wav", "relative.wav", os.path.join(EXAMPLES, "tail-strike.flight")],
                            capture_output=True, cwd=work)
    check(result.returncode == 0 and os.path.getsize(os.path.join(work, "relative.wav")) > 44,
          "--wav with a relative name writes into the starting folder")
    result = run("--wav", "", mission)
    check(result.returncode == 2, "--wav with an empty name is a usage error")
    result = run("--wav", mission)
    check(result.returncode == 2, "--wav with no script is a usage error")

    # Two replays writing the same WAV file and the same pictures at once:
    # each run succeeds and leaves whole files, each one run's own.
    flights = []
    for name in ("tail-strike.flight", "hard-landing.flight"):
        # Seeded, so each run of a flight draws the same clouds.
        flights.append(os.path.join(work, "seeded-" + name))
        with open(flights[-1], "w") as out:
            out.write("seed 7\n" + open(os.path.join(EXAMPLES, name)).read())
    alone = []
    for n, flight in enumerate(flights):
        pictures = os.path.join(work, f"alone-{n}")
        run("--wav", os.path.join(work, f"alone-{n}.wav"), "--png", pictures, "--every", "50", "--size", "160x120",
            flight)
        alone.append((open(os.path.join(work, f"alone-{n}.wav"), "rb").read(),
                      {p: open(os.path.join(pictures, p), "rb").read() for p in os.listdir(pictures)}))
    check(alone[0][0] != alone[1][0] and len(alone[0][1]) > 1, "the two flights sound and look different")
    shared_wav, shared_png = os.path.join(work, "shared.wav"), os.path.join(work, "shared")
    for attempt in range(3):
        both = [subprocess.Popen([REPLAY, "--wav", shared_wav, "--png", shared_png, "--every", "50",
                                  "--size", "160x120", flight], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
                for flight in flights]
        errors = [p.communicate(timeout=120)[1].decode() for p in both]
        check(all(p.returncode == 0 for p in both), f"two replays at once both succeed ({errors})")
        check(open(shared_wav, "rb").read() in (alone[0][0], alone[1][0]),
              f"the shared WAV file is one run's whole ({attempt + 1} of 3)")
        pictures = os.listdir(shared_png)
        whole = all(open(os.path.join(shared_png, p), "rb").read() in (alone[0][1].get(p), alone[1][1].get(p))
                    for p in pictures)
        check(whole and set(pictures) == set(alone[0][1]) | set(alone[1][1]),
              f"each shared picture is one run's whole, none left half written ({attempt + 1} of 3)")
        check(not any(name.startswith(".") for name in os.listdir(work) + pictures), "no temporary file is left")
    for flight in flights:
        os.remove(flight)

print(f"{len(failures)} failed")
sys.exit(1 if failures else 0)
