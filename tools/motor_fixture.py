#!/usr/bin/python3
"""Writes tests/data/arc_directions.csv: hour angle, declination,
elevation, parallactic angle and distance of points of the geostationary
arc seen from sites on WGS 84, as astropy computes them, for dishaim's
motor, skew and range tests to check against.

Made with Debian 12's python3-astropy 5.2 (BSD-3-Clause), downloads off:
the satellite is an ITRS point on the equator at 42164.17 km from the
Earth's centre; the site an EarthLocation on the WGS 84 ellipsoid at height
0; the direction is the topocentric ITRS vector between them, turned into
astropy's HADec and AltAz frames with pressure 0 (no refraction). For an
object fixed in the Earth's frame these frames are the site's meridian and
horizon, so the time chosen does not matter. The parallactic angle, the
angle at the satellite between the directions to the zenith and to the
celestial pole (+ when the satellite is west of the meridian), is what an
LNB is turned by: it comes from astropy's hour angle and declination and
the site's geodetic latitude by the spherical triangle's sine and cosine
rules, atan2(sin H, tan(lat) cos(dec) - sin(dec) cos(H)). The distance is
the length of the topocentric ITRS vector.

    /usr/bin/python3 tools/motor_fixture.py > tests/data/arc_directions.csv
"""
import sys
import warnings

from astropy.utils import iers

iers.conf.auto_download = False
iers.conf.auto_max_age = None

import astropy.units as u
import numpy as np
from astropy.coordinates import AltAz, CartesianRepresentation, EarthLocation, HADec, ITRS
from astropy.time import Time

GEOSTATIONARY_KM = 42164.17

SITES = [  # name, longitude East, latitude North
    ("Taipei", 121.5654, 25.0330),
    ("Kaohsiung", 120.3, 22.6),
    ("Sydney", 151.2093, -33.8688),
    ("Quito", -78.5, -0.2),
    ("Honolulu", -157.9, 21.3),
    ("Reykjavik", -21.9, 64.1),
    ("Tromso", 18.9, 69.6),
    ("Equator", 0.0, 0.0),
    ("SouthPolar", 166.7, -77.8),
]
# Satellites named outright, beside the offsets from every site.
NAMED = {"Taipei": [76.5, 105.5], "Sydney": [138.0, -177.0]}
OFFSETS = [0, 0.3, -0.3, 5, -5, 14.5, -28.25, 45.0656, -51.7, 66.6, -70.0, 75.2, -79.9]


def main():
    warnings.simplefilter("ignore")
    when = Time("2026-01-01T00:00:00", scale="utc")
    out = sys.stdout
    out.write("# Arc points seen from sites on WGS 84, computed by astropy "
              "(tools/motor_fixture.py says how).\n")
    out.write("site,site_lon,site_lat,sat_lon,hour_angle_west,declination,elevation,"
              "parallactic,range_km\n")
    for name, lon, lat in SITES:
        site = EarthLocation.from_geodetic(lon * u.deg, lat * u.deg, 0 * u.m, ellipsoid="WGS84")
        here = site.get_itrs(when).cartesian
        named = NAMED.get(name, [])
        for sat_lon in [(lon + o + 180) % 360 - 180 for o in OFFSETS] + named:
            a = np.radians(sat_lon)
            sat = CartesianRepresentation(GEOSTATIONARY_KM * np.cos(a) * u.km,
                                          GEOSTATIONARY_KM * np.sin(a) * u.km, 0 * u.km)
            topo = ITRS(sat - here, obstime=when, location=site)
            hadec = topo.transform_to(HADec(obstime=when, location=site, pressure=0 * u.hPa))
            altaz = topo.transform_to(AltAz(obstime=when, location=site, pressure=0 * u.hPa))
            h, d = hadec.ha.wrap_at(180 * u.deg).rad, hadec.dec.rad
            parallactic = np.degrees(np.arctan2(
                np.sin(h), np.tan(np.radians(lat)) * np.cos(d) - np.sin(d) * np.cos(h)))
            distance = topo.cartesian.norm().to(u.km).value
            out.write(f"{name},{lon!r},{lat!r},{sat_lon!r},"
                      f"{hadec.ha.wrap_at(180 * u.deg).deg:.9f},{hadec.dec.deg:.9f},"
                      f"{altaz.alt.deg:.9f},{parallactic:.9f},{distance:.6f}\n")


if __name__ == "__main__":
    main()
