#include "geodesy/ScaleFactorConvergence.h"

#include <cmath>

#include "geodesy/SurveyAngles.h"

double ScaleFactorConvergence(const AnsiString& word, double a, double f, double latitude, double longitude,
                              double centralMeridian, double /*referenceLatitude*/, double scaleFactor,
                              double /*falseEasting*/, double /*falseNorthing*/)
{
    const bool convergence = word == "GrdConv";
    if (!convergence && word != "PtScFac")
        return 0;

    const double phi = Radians(latitude);
    const double e2 = (2 - f) * f;
    const double sinPhi = std::sin(phi);
    const double cosPhi = std::cos(phi);
    const double w = 1 - e2 * sinPhi * sinPhi;
    const double rho = a * (1 - e2) / std::pow(w, 1.5); // meridian radius
    const double nu = a / std::sqrt(w);                  // prime-vertical radius
    const double psi = nu / rho;
    const double t = std::tan(phi);
    const double t2 = t * t;
    const double t4 = t2 * t2;
    // The offset across the antimeridian is the short way round, not a near full turn.
    const double omega = WrapLongitude(Radians(longitude) - Radians(centralMeridian));
    const double psi2 = psi * psi;
    const double psi3 = psi2 * psi;
    const double psi4 = psi2 * psi2;
    const double c2 = cosPhi * cosPhi;
    const double c4 = c2 * c2;
    const double c6 = c4 * c2;
    const double w2 = omega * omega;
    const double w4 = w2 * w2;
    const double w6 = w4 * w2;

    if (convergence) {
        const double gamma =
            -omega * sinPhi - omega * w2 / 3 * sinPhi * c2 * (2 * psi2 - psi)
            - omega * w4 / 15 * sinPhi * c4
                  * (psi4 * (11 - 24 * t2) - psi3 * (11 - 36 * t2) + 2 * psi2 * (1 - 7 * t2) + psi * t2)
            - omega * w6 / 315 * sinPhi * c6 * (17 - 26 * t2 + 2 * t4);
        return Degrees(gamma);
    }
    return scaleFactor
           * (1 + w2 / 2 * psi * c2
              + w4 / 24 * c4 * (4 * psi3 * (1 - 6 * t2) + psi2 * (1 + 24 * t2) - 4 * psi * t2)
              + w6 / 720 * c6 * (61 - 148 * t2 + 16 * t4));
}
