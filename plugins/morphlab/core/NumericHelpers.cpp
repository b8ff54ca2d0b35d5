#include "NumericHelpers.h"

#include "ge/Ge3D.h"
#include "ge/GeVector.h"

#include <cmath>
#include <cstdlib>
#include <ctime>

double cube(double x)
{
  return x * x * x;
}

double square(double x)
{
  return x * x;
}

double vectorNorm(GeVector& v)
{
  return v.norm();
}

void normalizeVector(GeVector& v)
{
  const double n = v.norm();
  // Dividing by zero would fill the vector with NaN.
  if (n == 0.0)
    return;
  for (int i = 0; i < v.size; ++i)
    v.data[i] /= n;
}

void normalize3(Ge3D* p)
{
  const double n = length3(p);
  if (n == 0.0)
    return;
  p->x /= n;
  p->y /= n;
  p->z /= n;
}

void normalize2(double* p)
{
  const double n = std::sqrt(p[0] * p[0] + p[1] * p[1]);
  if (n == 0.0)
    return;
  p[0] /= n;
  p[1] /= n;
}

double length3(const Ge3D* p)
{
  return std::sqrt(p->x * p->x + p->y * p->y + p->z * p->z);
}

void seedRandom()
{
  std::srand(static_cast<unsigned int>(std::time(nullptr)));
}

int randomInt(int n)
{
  // A modulo by zero or a negative bound would be undefined or negative.
  if (n <= 0)
    return 0;
  return std::rand() % n;
}

double randomUnit()
{
  return (std::rand() % 500) / 500.0;
}
