"""Computing from several Python threads: the GIL is released, the numbers unchanged."""

import sys
import threading
import time

import numpy as np

import capture


def test_two_threads_at_once_give_the_results_of_one(reference_table):
    alone = capture.compute("48Ca", "248Cm", reference_table, threads=1)
    results = [None, None]

    def work(i):
        results[i] = capture.compute("48Ca", "248Cm", reference_table, threads=2)

    threads = [threading.Thread(target=work, args=(i,)) for i in range(2)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    for result in results:
        assert result.barrier == alone.barrier
        assert np.array_equal(result.sigma, alone.sigma)
        assert np.array_equal(result.transmission, alone.transmission)


def test_compute_lets_other_python_threads_run(reference_table):
    span = {}
    finished = threading.Event()

    def work():
        span["start"] = time.perf_counter()
        capture.compute("238U", "238U", reference_table, threads=1)  # some 3000 energies
        span["end"] = time.perf_counter()
        finished.set()

    worker = threading.Thread(target=work)
    ticks = []
    worker.start()
    while not finished.is_set():
        ticks.append(time.perf_counter())
        time.sleep(0.001)
    worker.join()
    # Only the Python work around the computation, brief, holds the GIL: the main thread
    # ticks all through.
    moments = [span["start"], *ticks, span["end"]]
    longest_pause = max(later - earlier for earlier, later in zip(moments, moments[1:]))
    assert longest_pause < (span["end"] - span["start"]) / 2
