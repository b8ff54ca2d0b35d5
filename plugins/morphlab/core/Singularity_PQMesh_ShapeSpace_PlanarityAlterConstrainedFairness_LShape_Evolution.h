#ifndef MORPHLAB_SINGULARITY_PQMESH_SHAPESPACE_PLANARITYALTERCONSTRAINEDFAIRNESS_LSHAPE_EVOLUTION_H
#define MORPHLAB_SINGULARITY_PQMESH_SHAPESPACE_PLANARITYALTERCONSTRAINEDFAIRNESS_LSHAPE_EVOLUTION_H

#include "ConstrainedShapeSpaceEvolution.h"
#include "Singularity_PQMesh_ShapeSpace_Evolution.h"

/// The evolution of the exploration commands: ten constrained Newton steps of
/// ConstrainedShapeSpaceEvolution, which also gives it buildPlanarityRows()
/// and constrainedStep().
class Singularity_PQMesh_ShapeSpace_PlanarityAlterConstrainedFairness_LShape_Evolution
    : public Singularity_PQMesh_ShapeSpace_Evolution,
      public ConstrainedShapeSpaceEvolution
{
  Q_OBJECT

public:
  ~Singularity_PQMesh_ShapeSpace_PlanarityAlterConstrainedFairness_LShape_Evolution() override;

public slots:
  /// Replaces the neighbourhood's samples by the ten steps.
  void evolve() override;
};

#endif
