#!/usr/bin/env python3
"""Fresh clients of zelvaro-score while slow and idle clients hold connections.

usage: bench_score_slowloris.py PORT [SLOW] [IDLE] [SECONDS]

Opens IDLE connections that send nothing and SLOW ones that send a request head a byte at a
time (one byte per connection every half second), then for SECONDS makes one fresh
connection after another, each sending one world-list request and reading the reply. Prints
one line: "slowloris: <fresh requests> <p50 ms> <p99 ms> <max ms> <failed>", where a fresh
request's time runs from connect to the end of its reply.
"""
import socket
import sys
import time

REQUEST = (b"POST /GetScoreZV.php HTTP/1.1\r\nHost: 127.0.0.1\r\n"
           b"Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 25\r\n"
           b"Connection: close\r\n\r\ntable=useZelvaro&limit=30")


def fresh(port):
    start = time.perf_counter()
    with socket.create_connection(("127.0.0.1", port), timeout=30) as s:
        s.sendall(REQUEST)
        reply = b""
        while True:
            data = s.recv(65536)
            if not data:
                break
            reply += data
    ok = reply.startswith(b"HTTP/1.1 200")
    return (time.perf_counter() - start) * 1000.0, ok


def main():
    port = int(sys.argv[1])
    slow_count = int(sys.argv[2]) if len(sys.argv) > 2 else 500
    idle_count = int(sys.argv[3]) if len(sys.argv) > 3 else 0
    seconds = float(sys.argv[4]) if len(sys.argv) > 4 else 10
    held = []
    for _ in range(idle_count):
        held.append(socket.create_connection(("127.0.0.1", port)))
    slow = []
    for _ in range(slow_count):
        s = socket.create_connection(("127.0.0.1", port))
        s.sendall(b"POST /GetScoreZV.php HTTP/1.1\r\nX-Slow: ")
        slow.append(s)
    times = []
    failed = 0
    end = time.monotonic() + seconds
    next_trickle = time.monotonic()
    while time.monotonic() < end:
        if time.monotonic() >= next_trickle:
            for s in slow:
                try:
                    s.send(b"s")
                except OSError:
                    pass  # cut at its deadline: the service's right
            next_trickle = time.monotonic() + 0.5
        try:
            took, ok = fresh(port)
            times.append(took)
            failed += 0 if ok else 1
        except OSError:
            failed += 1
    for s in held + slow:
        s.close()
    times.sort()
    if not times:
        print("slowloris: 0 0 0 0 %d" % failed)
        return
    pick = lambda q: times[min(len(times) - 1, int(q * len(times)))]
    print("slowloris: %d %.3f %.3f %.3f %d" % (len(times), pick(0.5), pick(0.99), times[-1], failed))


if __name__ == "__main__":
    main()
