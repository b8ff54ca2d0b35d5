#ifndef MORPHLAB_NUMERICHELPERS_H
#define MORPHLAB_NUMERICHELPERS_H

/// Small numeric helpers of the exploration plug-in, in double precision.

class GeVector;
struct Ge3D;

double cube(double x);
double square(double x);

/// GeVector::norm of \p v.
double vectorNorm(GeVector& v);
/// Divides every element of \p v by its norm; a zero vector stays zero.
void normalizeVector(GeVector& v);
/// Divides the coordinates of \p p by its length; a zero point stays zero.
void normalize3(Ge3D* p);
/// Divides p[0] and p[1] by the length of (p[0], p[1]); (0, 0) stays zero.
void normalize2(double* p);
/// The length of \p p.
double length3(const Ge3D* p);

/// Seeds the C library's random generator with the current time in seconds.
void seedRandom();
/// The C library's next random number modulo \p n; 0 when \p n is not positive.
int randomInt(int n);
/// One of 0, 0.002, ..., 0.998: the next random number modulo 500, over 500.
double randomUnit();

#endif
