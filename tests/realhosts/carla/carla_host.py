#!/usr/bin/env python3
"""A headless Carla host for the CLAP build, written against Carla's own Python API
(source/frontend/carla_backend.py over bin/libcarla_standalone2.so of a Carla build).

Every mode runs one engine on the JACK server named by JACK_DEFAULT_SERVER, as the JACK client
"tz_carla" with the plug-in's own ports on it (Carla's single-client mode), following the JACK
transport.

    carla_host.py CARLA_DIR play CLAP_FILE
        loads the plug-in, checks what Carla reports about it, prints "READY" once it is loaded
        and active, and keeps the engine running until its standard input ends
    carla_host.py CARLA_DIR save CLAP_FILE PROJECT
        moves some parameters away from their defaults, saves a Carla project (.carxp) and, next
        to it, the values the plug-in then reported (PROJECT.values.json)
    carla_host.py CARLA_DIR load PROJECT
        loads that project into a fresh engine and compares every parameter and the plug-in's
        state with what was saved

Failures print "FAIL: ..." and exit with status 1.
"""

import json
import os
import sys
import threading
import time

CLAP_ID = "example.velmora.tz-orvane-free"
CLIENT_NAME = "tz_carla"
PARAMETER_COUNT = 58

# Parameters moved away from their defaults before the state is saved, by name, with the
# normalised value to set. Settings of the whole instrument and of one step, so that a state which
# lost either part is noticed.
STATE_CHANGES = {
    "Swing": 0.3,
    "Transpose": 0.75,
    "Global Oct": 0.6,
    "Chainer Size": 0.5,
    "Hexa Prob": 0.45,
    "Hexa Pitch3": 0.8,
}


def fail(message):
    print("FAIL:", message, flush=True)
    sys.exit(1)


def open_host(carla_dir):
    sys.path.insert(0, os.path.join(carla_dir, "source", "frontend"))
    import carla_backend as cb
    host = cb.CarlaHostDLL(os.path.join(carla_dir, "bin", "libcarla_standalone2.so"), False)
    return cb, host


def start_engine(cb, host):
    host.set_engine_option(cb.ENGINE_OPTION_PROCESS_MODE, cb.ENGINE_PROCESS_MODE_SINGLE_CLIENT, "")
    host.set_engine_option(cb.ENGINE_OPTION_TRANSPORT_MODE, cb.ENGINE_TRANSPORT_MODE_JACK, "")
    if not host.engine_init("JACK", CLIENT_NAME):
        fail(f"Carla's engine did not start on JACK: {host.get_last_error()}")


def idle(host, seconds):
    # The plug-in's main-thread work (parameter flushes, host callbacks) runs in engine_idle.
    end = time.monotonic() + seconds
    while True:
        host.engine_idle()
        if time.monotonic() >= end:
            return
        time.sleep(0.02)


def add_plugin(cb, host, clap_file):
    if not host.add_plugin(cb.BINARY_NATIVE, cb.PLUGIN_CLAP, clap_file, None, CLAP_ID, 0, None,
                           cb.PLUGIN_OPTIONS_NULL):
        fail(f"Carla did not load {clap_file} ({CLAP_ID}): {host.get_last_error()}")


def check_plugin(cb, host):
    """What Carla found in the plug-in: a note effect with one MIDI input and one MIDI output,
    a stereo audio output, every parameter, and its state offered to the host."""
    info = host.get_plugin_info(0)
    errors = []
    if info["label"] != CLAP_ID:
        errors.append(f"label {info['label']!r}, not {CLAP_ID!r}")
    if (info["optionsEnabled"] & cb.PLUGIN_OPTION_USE_CHUNKS) == 0:
        errors.append("Carla does not save the plug-in's state through its state extension")
    midi = host.get_midi_port_count_info(0)
    if (midi["ins"], midi["outs"]) != (1, 1):
        errors.append(f"MIDI ports in/out {midi['ins']}/{midi['outs']}, not 1/1")
    audio = host.get_audio_port_count_info(0)
    if (audio["ins"], audio["outs"]) != (0, 2):
        errors.append(f"audio ports in/out {audio['ins']}/{audio['outs']}, not 0/2")
    count = host.get_parameter_count(0)
    if count != PARAMETER_COUNT:
        errors.append(f"{count} parameters, not {PARAMETER_COUNT}")
    for e in errors:
        print("FAIL: Carla reports", e, flush=True)
    if errors:
        sys.exit(1)
    print(f"Carla: {info['name']} by {info['maker']}: {count} parameters, "
          f"MIDI in/out 1/1, audio in/out 0/2", flush=True)


def parameter_values(host):
    return {host.get_parameter_info(0, i)["name"]: host.get_current_parameter_value(0, i)
            for i in range(host.get_parameter_count(0))}


def play(cb, host, clap_file):
    start_engine(cb, host)
    add_plugin(cb, host, clap_file)
    check_plugin(cb, host)
    if host.get_internal_parameter_value(0, cb.PARAMETER_ACTIVE) < 0.5:
        fail("Carla did not activate the plug-in")
    print("READY", flush=True)

    stdin_open = threading.Event()
    stdin_open.set()

    def watch_stdin():
        sys.stdin.read()
        stdin_open.clear()

    threading.Thread(target=watch_stdin, daemon=True).start()
    while stdin_open.is_set():
        if not host.is_engine_running():
            fail(f"Carla's engine stopped: {host.get_last_error()}")
        idle(host, 0.1)
    host.engine_close()


def save(cb, host, clap_file, project):
    start_engine(cb, host)
    add_plugin(cb, host, clap_file)
    # With the plug-in inactive, Carla hands parameter changes over on the main thread (CLAP's
    # params flush) in the next engine_idle, so the state saved below holds them for certain,
    # however late the audio thread would have run.
    host.set_active(0, False)
    names = {host.get_parameter_info(0, i)["name"]: i for i in range(host.get_parameter_count(0))}
    missing = sorted(set(STATE_CHANGES) - set(names))
    if missing:
        fail(f"the plug-in has no parameters named {missing}")
    defaults = parameter_values(host)
    for name, value in STATE_CHANGES.items():
        host.set_parameter_value(0, names[name], value)
    idle(host, 0.2)
    values = parameter_values(host)
    unchanged = [n for n in STATE_CHANGES if abs(values[n] - defaults[n]) < 1e-6]
    if unchanged:
        fail(f"the plug-in did not take the new values of {unchanged}")
    if not host.save_project(project):
        fail(f"Carla did not save the project {project}: {host.get_last_error()}")
    if "<Chunk>" not in open(project).read():
        fail(f"the project {project} holds no state of the plug-in")
    with open(project + ".values.json", "w") as out:
        json.dump({"values": values, "chunk": host.get_chunk_data(0)}, out, indent=1)
    host.engine_close()
    print(f"saved {len(STATE_CHANGES)} changed parameters in {os.path.basename(project)}", flush=True)


def load(cb, host, project):
    saved = json.load(open(project + ".values.json"))
    start_engine(cb, host)
    if not host.load_project(project):
        fail(f"Carla did not load the project {project}: {host.get_last_error()}")
    idle(host, 0.2)
    if host.get_current_plugin_count() != 1:
        fail(f"the project brought {host.get_current_plugin_count()} plug-ins back, not 1")
    values = parameter_values(host)
    wrong = [f"{n}: {values.get(n)} (saved {v})" for n, v in saved["values"].items()
             if n not in values or abs(values[n] - v) > 1e-6]
    if wrong:
        fail("parameters not restored from the project: " + "; ".join(wrong))
    if host.get_chunk_data(0) != saved["chunk"]:
        fail("the plug-in's state after loading the project differs from the state saved")
    host.engine_close()
    print(f"restored all {len(values)} parameters and the plug-in's state from the project", flush=True)


def main():
    args = sys.argv[1:]
    usage = "usage: carla_host.py CARLA_DIR (play CLAP_FILE | save CLAP_FILE PROJECT | load PROJECT)"
    if len(args) < 3:
        fail(usage)
    cb, host = open_host(args[0])
    mode, rest = args[1], args[2:]
    if mode == "play" and len(rest) == 1:
        play(cb, host, rest[0])
    elif mode == "save" and len(rest) == 2:
        save(cb, host, rest[0], rest[1])
    elif mode == "load" and len(rest) == 1:
        load(cb, host, rest[0])
    else:
        fail(usage)


if __name__ == "__main__":
    main()
