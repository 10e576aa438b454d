"""A field book made for a figure, apart from the program: at each station
the directions laid out from the figure's observed angles, read in rounds
with a collimation error (2C about 14″), a different circle setting per
round and face-left and face-right errors that cancel in the mean, all in
whole tenths of a second. Reduced, it gives the figure's angles back."""

TENTHS_PER_DEGREE = 36000
# The targets at each station in the order their directions increase, and
# the angles (their numbers) from the first to the second and on to the third.
LAYOUT = [("A", ["P1", "B", "P2"], 1, 8), ("P1", ["B", "P2", "A"], 3, 2),
          ("B", ["P2", "A", "P1"], 5, 4), ("P2", ["B", "P1", "A"], 6, 7)]


def tenths(packed):
    """'52.00021' (52°00′02.1″) in tenths of a second."""
    degrees, _, rest = packed.partition(".")
    rest = (rest + "00000")[:5]
    return (int(degrees) * 3600 + int(rest[:2]) * 60 + int(rest[2:4])) * 10 + int(rest[4])


def packed(t):
    t %= 360 * TENTHS_PER_DEGREE
    return "%d.%02d%02d%d" % (t // TENTHS_PER_DEGREE, t // 600 % 60, t // 10 % 60, t % 10)


def rows(angles, rounds=2, figure=1, slip=None):
    """The book's rows (figure, station, round, target, L, R) for a figure's
    eight packed angles; `slip` = (station, round, target, tenths) adds to
    that reading's R."""
    b = [None] + [tenths(a) for a in angles]
    out = []
    for station, targets, first, second in LAYOUT:
        direction = [0, b[first], b[first] + b[second]]
        for k in range(rounds):
            setting = 180 * TENTHS_PER_DEGREE // rounds * k + 137 * (k + 1)
            order = [0, 1, 2, 0] if k % 2 == 0 else [0, 1, 2]  # every other round closed
            for t, i in enumerate(order):
                c, opposite = 70, 5 * (t + 1)
                left = setting + direction[i] + c + opposite
                right = setting + direction[i] + 180 * TENTHS_PER_DEGREE - c - opposite
                if slip and slip[:3] == (station, k + 1, targets[i]):
                    right += slip[3]
                out.append((str(figure), station, str(k + 1), targets[i], packed(left), packed(right)))
    return out


def book_file(book_rows):
    """The field book file as the program writes it: UTF-8 with its mark, CRLF."""
    return "\ufeff" + "".join(",".join(r) + "\r\n" for r in [("figure", "station", "round", "target", "L", "R")] + book_rows)
