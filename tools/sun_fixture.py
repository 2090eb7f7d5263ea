#!/usr/bin/python3
"""Writes tests/data/sun_fixture.csv: the sun's apparent topocentric azimuth
and elevation at a few sites and instants, sun-outage windows for a few
dishes over a year, and shadow moments, as astropy computes them, for
dishaim's sun tests to check against.

Made with Debian 12's python3-astropy 5.2 (BSD-3-Clause) with downloads
off. The sun is astropy's get_sun (ERFA: IAU 2006/2000A precession and
nutation, annual aberration, light time) turned into the AltAz frame of an
EarthLocation on the WGS 84 ellipsoid at height 0, with pressure 0 (no
refraction). The satellite is an ITRS point on the equator 42164.17 km from
the Earth's centre, turned into the same AltAz frame. UT1 is taken equal to
UTC (astropy's bundled IERS table ends before these dates), as dishaim
takes it. Outage windows: the angle between the two directions sampled
every 2 minutes around each day's closest approach, then every 0.5 s where
it dips below the threshold; start and end by linear interpolation between
samples, the peak by a parabola through the smallest three.

    /usr/bin/python3 tools/sun_fixture.py > tests/data/sun_fixture.csv
"""
import math
import sys
import warnings

from astropy.utils import iers

iers.conf.auto_download = False
iers.conf.auto_max_age = None
iers.conf.iers_degraded_accuracy = "ignore"

import astropy.units as u
import numpy as np
from astropy.coordinates import AltAz, CartesianRepresentation, EarthLocation, ITRS, get_sun
from astropy.time import Time

GEOSTATIONARY_KM = 42164.17
C = 299792458.0


def threshold(dish_m, freq_ghz):
    wavelength = C / (freq_ghz * 1e9)
    return 35 * wavelength / dish_m + 0.25


def times(iso, seconds):
    t = Time(iso, scale="utc") + np.asarray(seconds) * u.s
    t.delta_ut1_utc = np.zeros(t.shape)
    return t


def unit(az, alt):
    az, alt = np.radians(az), np.radians(alt)
    return np.stack([np.cos(alt) * np.sin(az), np.cos(alt) * np.cos(az), np.sin(alt)], axis=-1)


def sun_altaz(site, t):
    s = get_sun(t).transform_to(AltAz(obstime=t, location=site, pressure=0 * u.hPa))
    return s.az.deg, s.alt.deg


def satellite_altaz(site, sat_lon, t):
    a = math.radians(sat_lon)
    sat = CartesianRepresentation(GEOSTATIONARY_KM * math.cos(a) * u.km,
                                  GEOSTATIONARY_KM * math.sin(a) * u.km, 0 * u.km)
    here = site.get_itrs(t[0]).cartesian
    s = ITRS(sat - here, obstime=t[0], location=site).transform_to(
        AltAz(obstime=t[0], location=site, pressure=0 * u.hPa))
    return s.az.deg, s.alt.deg


def separation(site, sat_dir, t):
    az, alt = sun_altaz(site, t)
    d = np.clip(unit(az, alt) @ sat_dir, -1, 1)
    return np.degrees(np.arccos(d))


def iso(t):
    return t.utc.isot


def outages(out, label, lon, lat, sat_lon, year, theta):
    site = EarthLocation.from_geodetic(lon * u.deg, lat * u.deg, 0 * u.m, ellipsoid="WGS84")
    t0 = times(f"{year}-01-01T00:00:00", [0])
    sat_dir = unit(*[np.asarray(v) for v in satellite_altaz(site, sat_lon, t0)])
    # The satellite crosses the site's sky at a fixed hour angle: the sun
    # meets it at about the same UTC each day, near local noon.
    noon = (12 - lon / 15 - (sat_lon - lon) / 15) * 3600
    days = 366 if year % 4 == 0 else 365
    coarse = np.arange(-4 * 3600, 4 * 3600, 120)
    secs = (np.arange(days)[:, None] * 86400 + noon + coarse[None, :]).ravel()
    sep = separation(site, sat_dir, times(f"{year}-01-01T00:00:00", secs)).reshape(days, -1)
    for day in range(days):
        best = int(np.argmin(sep[day]))
        if sep[day, best] > theta + 0.3:
            continue
        centre = day * 86400 + noon + coarse[best]
        fine = np.arange(-40 * 60, 40 * 60, 0.5) + centre
        s = separation(site, sat_dir, times(f"{year}-01-01T00:00:00", fine))
        i = int(np.argmin(s))
        if s[i] >= theta:
            continue
        # The peak: a parabola through the smallest three samples.
        y0, y1, y2 = s[i - 1], s[i], s[i + 1]
        shift = 0.5 * (y0 - y2) / (y0 - 2 * y1 + y2)
        peak = fine[i] + shift * 0.5
        lowest = y1 - 0.25 * (y0 - y2) * shift
        below = np.nonzero(s < theta)[0]
        a, b = below[0], below[-1]
        assert a > 0 and b < len(s) - 1, "window wider than the samples"
        start = fine[a - 1] + (theta - s[a - 1]) / (s[a] - s[a - 1]) * 0.5
        end = fine[b] + (theta - s[b]) / (s[b + 1] - s[b]) * 0.5
        base = f"{year}-01-01T00:00:00"
        out.write(f"outage,{label},{lon!r},{lat!r},{sat_lon!r},{theta!r},"
                  f"{iso(times(base, [start])[0])},{iso(times(base, [peak])[0])},"
                  f"{iso(times(base, [end])[0])},{lowest:.6f}\n")


def shadow(out, label, lon, lat, sat_lon, day):
    """The moment of the day (UTC) when the sun's azimuth is the satellite's."""
    site = EarthLocation.from_geodetic(lon * u.deg, lat * u.deg, 0 * u.m, ellipsoid="WGS84")
    t0 = times(f"{day}T00:00:00", [0])
    sat_az, _ = satellite_altaz(site, sat_lon, t0)
    sat_az = float(np.asarray(sat_az).ravel()[0])
    secs = np.arange(-12 * 3600, 36 * 3600, 30.0)
    az, alt = sun_altaz(site, times(f"{day}T00:00:00", secs))
    diff = (az - sat_az + 180) % 360 - 180
    found = False
    for i in range(len(secs) - 1):
        if diff[i] <= 0 < diff[i + 1] or diff[i] >= 0 > diff[i + 1]:
            if abs(diff[i] - diff[i + 1]) > 180:
                continue
            fine = np.arange(secs[i], secs[i + 1] + 0.25, 0.25)
            faz, falt = sun_altaz(site, times(f"{day}T00:00:00", fine))
            fd = (faz - sat_az + 180) % 360 - 180
            j = int(np.nonzero(np.sign(fd[:-1]) != np.sign(fd[1:]))[0][0])
            when = fine[j] + fd[j] / (fd[j] - fd[j + 1]) * 0.25
            elev = falt[j] + (falt[j + 1] - falt[j]) * (when - fine[j]) / 0.25
            out.write(f"shadow,{label},{lon!r},{lat!r},{sat_lon!r},{sat_az:.6f},"
                      f"{iso(times(f'{day}T00:00:00', [when])[0])},{elev:.6f}\n")
            found = True
    if not found:
        out.write(f"shadow,{label},{lon!r},{lat!r},{sat_lon!r},{sat_az:.6f},none,none\n")


def main():
    warnings.simplefilter("ignore")
    out = sys.stdout
    out.write("# The sun seen from sites on WGS 84, computed by astropy "
              "(tools/sun_fixture.py says how). Times UTC.\n")
    out.write("# sun,site,lon,lat,utc,azimuth,elevation\n")
    sites = [("Taipei", 121.5654, 25.0330), ("Sydney", 151.2093, -33.8688),
             ("Quito", -78.5, -0.2), ("Tromso", 18.9, 69.6), ("Honolulu", -157.9, 21.3)]
    instants = ["2025-06-21T04:00:00", "2026-03-08T03:53:17", "2026-12-13T06:30:00",
                "2027-10-03T23:10:41", "2030-01-01T12:00:00", "2049-07-15T20:45:00"]
    for name, lon, lat in sites:
        site = EarthLocation.from_geodetic(lon * u.deg, lat * u.deg, 0 * u.m, ellipsoid="WGS84")
        for when in instants:
            az, alt = sun_altaz(site, times(when, [0]))
            out.write(f"sun,{name},{lon!r},{lat!r},{when},{float(az[0]):.7f},"
                      f"{float(alt[0]):.7f}\n")
    out.write("# outage,site,lon,lat,sat_lon,threshold,start,peak,end,min_angle\n")
    ku = threshold(0.6, 12.5)
    outages(out, "Taipei", 121.5654, 25.0330, 122.0, 2027, ku)
    outages(out, "Sydney", 151.2093, -33.8688, 156.0, 2026, ku)
    outages(out, "Quito", -78.5, -0.2, -61.0, 2026, threshold(1.8, 3.95))
    outages(out, "Tromso", 18.9, 69.6, 19.2, 2026, ku)
    out.write("# shadow,site,lon,lat,sat_lon,sat_azimuth,utc,sun_elevation\n")
    shadow(out, "Taipei", 121.5654, 25.0330, 105.5, "2026-12-13")
    shadow(out, "Taipei", 121.5654, 25.0330, 138.0, "2027-06-21")
    shadow(out, "Taipei", 121.5654, 25.0330, 76.5, "2026-12-13")
    shadow(out, "Sydney", 151.2093, -33.8688, 166.0, "2026-03-20")


if __name__ == "__main__":
    main()
