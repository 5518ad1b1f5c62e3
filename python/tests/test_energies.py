"""Energies of one's choice: compute(energies=...), the frames of a result, sigma_at and
plots against Elab and E*."""

import warnings

import matplotlib
import numpy as np
import pytest

import capture

matplotlib.use("Agg")


@pytest.fixture(scope="module")
def o16_pb208(reference_table):
    return capture.compute("16O+208Pb", table=reference_table)


def bits(values):
    return np.asarray(values, dtype=float).view(np.uint64)


def test_the_grids_energies_as_values_give_the_grids_bits(o16_pb208, reference_table):
    chosen = capture.compute("16O+208Pb", table=reference_table, energies=o16_pb208.energies)
    np.testing.assert_array_equal(bits(chosen.energies), bits(o16_pb208.energies))
    np.testing.assert_array_equal(bits(chosen.sigma), bits(o16_pb208.sigma))
    np.testing.assert_array_equal(bits(chosen.transmission), bits(o16_pb208.transmission))
    np.testing.assert_array_equal(bits(o16_pb208.sigma_at(o16_pb208.energies)),
                                  bits(o16_pb208.sigma))
    assert chosen.barrier == o16_pb208.barrier


def test_frames_of_a_result_and_sigma_at_in_each(o16_pb208, reference_table):
    # Q = -3.2938 - 19.6387 - 7.8718 MeV from the reference table's mass excesses.
    Q = -30.8043
    r = o16_pb208
    np.testing.assert_array_equal(r.Ecm, r.energies)
    np.testing.assert_allclose(r.Elab, r.energies * 224 / 208, rtol=1e-15)
    np.testing.assert_allclose(r.Estar, r.energies + Q, atol=1e-9)
    k = 10
    assert r.sigma_at(r.Elab[k], frame="Elab") == pytest.approx(r.sigma[k], rel=1e-12)
    assert r.sigma_at(r.Estar[k], frame="Estar") == pytest.approx(r.sigma[k], rel=1e-12)
    assert isinstance(r.sigma_at(70.0), float)
    assert r.sigma_at([[70.0, 60.0]]).shape == (1, 2)
    # The same energies asked for in E*: the same cross sections, in the same order.
    estar = capture.compute("16O+208Pb", table=reference_table, energies="E*=40:44:2")
    np.testing.assert_array_equal(estar.Estar, [40.0, 42.0, 44.0])
    np.testing.assert_array_equal(estar.sigma, r.sigma_at([40.0, 42.0, 44.0], frame="E*"))
    lab = capture.compute("16O+208Pb", table=reference_table, energies=[80, 90], frame="Elab")
    np.testing.assert_allclose(lab.Elab, [80, 90], rtol=1e-15)
    np.testing.assert_array_equal(lab.energies, [80 * 208 / 224, 90 * 208 / 224])


@pytest.mark.parametrize("energies, frame, message", [
    ("E*=50:30:1", None, "the range '50:30:1' runs backwards"),
    ("", None, "no energy"),
    ("E*=30", "Elab", "an energies string names its frame itself"),
    ([70, float("nan")], None, "'nan' is not a finite number"),
    ([70, 60], None, "the energies must increase, but 60 follows 70"),
    ([[70]], None, "one-dimensional"),
    (70, "Ekin", "frame = 'Ekin' is not one of"),
    (None, "Elab", "needs energies"),
    ("1:20000:1", None, "more than 10000 energies"),
])
def test_energies_that_cannot_be_taken_are_refused(energies, frame, message, reference_table):
    with pytest.raises(ValueError, match=message.replace("*", r"\*").replace("(", r"\(")):
        capture.compute("16O+208Pb", table=reference_table, energies=energies, frame=frame)


def test_sigma_at_needs_a_cross_section(reference_table, o16_pb208):
    shallow = capture.compute("80Se+208Pb", table=reference_table)
    with pytest.raises(ValueError, match="too shallow"):
        shallow.sigma_at(200.0)
    with pytest.raises(ValueError, match="frame = 'lab'"):
        o16_pb208.sigma_at(70.0, frame="lab")


@pytest.mark.parametrize("x, label", [("Estar", "$E^*$ (MeV)"),
                                      ("Elab", r"$E_\mathrm{lab}$ (MeV)")])
def test_plots_against_another_energy(o16_pb208, x, label):
    import matplotlib.pyplot as plt
    for kind in ("sigma", "mean_l"):
        ax = o16_pb208.plot(kind, x=x)
        assert ax.get_xlabel() == label
        np.testing.assert_array_equal(ax.get_lines()[0].get_xdata(), getattr(o16_pb208, x))
        plt.close(ax.figure)
    with pytest.raises(ValueError, match="x = 'E'"):
        o16_pb208.plot(x="E")


def test_every_frame_is_the_librarys_and_is_listed_as_before(o16_pb208):
    """The package takes, shows and draws each frame of the library's list, by its name
    and its word; the messages and docs that list the frames read as they always have."""
    import matplotlib.pyplot as plt
    r = o16_pb208
    for name, word, label, doc in capture._capture.energy_frames:
        in_frame = r.in_frame(word, r.energies)
        np.testing.assert_array_equal(getattr(r, name), in_frame)
        assert doc in getattr(capture.Result, name).__doc__
        k = len(r.energies) // 2
        assert r.sigma_at(in_frame[k], frame=name) == pytest.approx(r.sigma[k], rel=1e-12)
        ax = r.plot(x=name)
        assert ax.get_xlabel() == label
        plt.close(ax.figure)
    assert np.shares_memory(r.Ecm, r.energies)  # a view of the energies, as they are
    for refused, message in [
            (lambda: r.sigma_at(70.0, frame="Ekin"),
             "frame = 'Ekin' is not one of 'Ecm', 'Elab', 'Estar'"),
            (lambda: capture._capture.sigma_column_name("Ekin", 70.0),
             "the frame is not one of 'Ecm', 'Elab', 'Estar' ('E*')"),
            (lambda: capture._capture.summary_columns(("Ekin", [70.0])),
             "the frame is not one of 'Ecm', 'Elab', 'Estar' ('E*')"),
            (lambda: r.plot(x="Ekin"), "x = 'Ekin' is not one of 'Ecm', 'Elab', 'Estar'")]:
        with pytest.raises(ValueError) as refusal:
            refused()
        assert str(refusal.value) == message
    for documented in (capture.compute, capture.Result.sigma_at, capture.Result.in_frame,
                       capture.Result.plot):
        assert '"Ecm", "Elab" or "Estar"' in " ".join(documented.__doc__.split())


def test_a_masked_array_is_taken_only_without_masked_values(o16_pb208, reference_table):
    whole = np.ma.masked_array([70.0, 80.0], mask=[False, False])
    np.testing.assert_array_equal(o16_pb208.sigma_at(whole), o16_pb208.sigma_at([70.0, 80.0]))
    holed = np.ma.masked_array([70.0, 1e9, 80.0], mask=[False, True, False])
    for call in (lambda: o16_pb208.sigma_at(holed),
                 lambda: capture.compute("16O+208Pb", table=reference_table, energies=holed)):
        with pytest.raises(ValueError, match="has masked values: give the energies meant"):
            call()


def test_energies_are_counted_before_they_are_written_or_computed(o16_pb208, reference_table):
    most = capture._energies.MAX_ENERGIES
    assert most == 10000  # as an energy list holds
    with pytest.raises(ValueError, match=f"E holds {most + 1} energies, more than {most}"):
        o16_pb208.sigma_at(np.full(most + 1, 70.0))
    # Ten million energies, a view of one number: refused at once, not written out first.
    many = np.broadcast_to(70.0, (10**7,))
    with pytest.raises(ValueError, match="energies holds 10000000 energies"):
        capture.compute("16O+208Pb", table=reference_table, energies=many)
    with pytest.raises(ValueError, match="at holds 10000000 energies"):
        capture.compute_many(["16O+208Pb"], reference_table, at=many)


def test_sigma_at_stops_at_ctrl_c_within_a_fraction_of_the_call(o16_pb208):
    """SIGINT in the middle of a long sigma_at raises KeyboardInterrupt a few energies
    later, not once every energy is computed."""
    import os
    import signal
    import threading
    import time

    E = np.linspace(60.0, 100.0, capture._energies.MAX_ENERGIES)
    started = time.monotonic()
    o16_pb208.sigma_at(E)
    whole = time.monotonic() - started
    sent = []

    def interrupt():
        sent.append(time.monotonic())
        os.kill(os.getpid(), signal.SIGINT)

    timer = threading.Timer(whole / 10, interrupt)
    timer.start()
    try:
        with pytest.raises(KeyboardInterrupt):
            o16_pb208.sigma_at(E)
        raised = time.monotonic()
    finally:
        timer.cancel()
    assert sent, "sigma_at ended before the signal"
    assert raised - sent[0] < whole / 4


def test_energies_at_or_below_0_warn_as_the_librarys_rule_says(o16_pb208, reference_table):
    E = [-5.0, 0.0, 70.0]
    with pytest.warns(capture.CaptureWarning) as computed:
        chosen = capture.compute("16O+208Pb", table=reference_table, energies=E)
    with pytest.warns(capture.CaptureWarning) as at:
        sigma = o16_pb208.sigma_at(E)
    codes = ["energy-not-positive", "non-finite"]
    assert [w.message.code for w in computed] == [w.message.code for w in at] == codes
    assert "E = -5.00 MeV" in str(at[0].message)
    np.testing.assert_array_equal(bits(sigma), bits(chosen.sigma))
    with pytest.warns(capture.CaptureWarning) as alone:
        o16_pb208.sigma_at(0.0, band=0.68)
    assert [w.message.code for w in alone][:2] == codes
    row = capture.compute_many(["16O+208Pb"], reference_table, at="Ecm=0,70").rows()[0]
    assert row["warnings"] == ";".join(codes)
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        o16_pb208.sigma_at([1e-3, 70.0])
