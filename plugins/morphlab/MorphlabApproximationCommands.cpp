// The comparison of the tangent, osculant and fitting approximations along the
// direction of the 2-D view's current point; the walk is ShapeSpaceApproximations'.

#include "Morphlab.h"

#include "Exploration2DPlot.h"
#include "ShapeSpaceApproximations.h"

void Morphlab::ProjectiontoPlanarityOsculant()
{
  if (!neighborhood || !exploration2DPlot)
    return;
  const QPointF point = exploration2DPlot->currentPoint();
  // The three named series are gathered and released: nothing shows them.
  ShapeSpaceApproximations(explorationBases, fittingCoefficients)
    .planarityErrorSeries(*neighborhood, point.x(), point.y());
}
