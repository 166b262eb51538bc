"""Reference values for the time tests, from Python's datetime and calendar.timegm.

Reads lines "instant_ms difference_ms year month" and writes for each line:
  the UTC fields of the instant (year month day hour minute second millisecond),
  calendar.timegm of those fields (whole seconds),
  the fields of the instant plus the difference,
  the number of days of the given month of the given year.
"""
import calendar
import datetime
import sys

EPOCH = datetime.datetime(1970, 1, 1)


def fields(t):
    return [t.year, t.month, t.day, t.hour, t.minute, t.second, t.microsecond // 1000]


for line in sys.stdin:
    if not line.strip():
        continue
    instant, difference, year, month = (int(w) for w in line.split())
    t = EPOCH + datetime.timedelta(milliseconds=instant)
    later = t + datetime.timedelta(milliseconds=difference)
    whole = calendar.timegm(t.timetuple())
    days = calendar.monthrange(year, month)[1]
    print(" ".join(str(v) for v in fields(t) + [whole] + fields(later) + [days]))
