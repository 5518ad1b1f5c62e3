"""Computing from several Python threads: the GIL is released, the numbers unchanged."""

import threading
import time

import numpy as np
import pytest

import capture


def test_two_threads_at_once_give_the_results_of_one(reference_table):
    alone = capture.compute("48Ca", "248Cm", table=reference_table, threads=1)
    results = [None, None]

    def work(i):
        results[i] = capture.compute("48Ca", "248Cm", table=reference_table, threads=2)

    threads = [threading.Thread(target=work, args=(i,)) for i in range(2)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    for result in results:
        assert result.barrier == alone.barrier
        assert np.array_equal(result.sigma, alone.sigma)
        assert np.array_equal(result.transmission, alone.transmission)


@pytest.mark.filterwarnings("ignore::capture.CaptureWarning")  # 238U + 238U is not physical
def test_compute_lets_other_python_threads_run(reference_table):
    cpu = {}

    def work():
        started = time.thread_time()
        for _ in range(5):  # some 3000 energies each
            capture.compute("238U", "238U", table=reference_table, threads=1)
        cpu["worker"] = time.thread_time() - started

    # The main thread spins while the worker computes. Were the GIL held while the
    # library computes, the main thread would wait, using no processor time, for nearly
    # all of it; released, both threads run, each getting its share of the processors.
    worker = threading.Thread(target=work)
    started = time.thread_time()
    worker.start()
    while worker.is_alive():
        pass
    cpu["main"] = time.thread_time() - started
    assert cpu["main"] > cpu["worker"] / 2, cpu


def test_compute_many_gives_the_same_results_for_any_number_of_jobs(reference_table):
    reactions = ["16O+208Pb", "48Ca+248Cm", "12C+12C", "80Se+208Pb", "64Ni+238U"]
    one = capture.compute_many(reactions, reference_table, jobs=1)
    three = capture.compute_many(reactions, reference_table, jobs=3)
    assert len(one) == len(reactions)
    assert one.rows() == three.rows()
    assert all(np.array_equal(a.transmission, b.transmission)
               for a, b in zip(one.results, three.results))
