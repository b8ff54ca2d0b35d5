/*
 * Shows a polyhedron with exploration samples and a draggable current point in fixed-function
 * OpenGL, and maps picked or dragged points to meshes through the plug-in host. The widget owns
 * the polyhedron and a GLU quadric. Samples are made by farthest-point sampling of face centroids
 * and spaced against the host's 3-D bases, with each moved sample projected back onto the surface.
 * optimizeSamples() rebuilds the navigation order that navigateToSample() reads. Picking redraws
 * the scene into the back buffer with id colours and reads a small pixel window under the mouse.
 * pickMode_ decides what paintGL draws and what a press can hit.
 */
#include "Exploration3DWidget.h"

#include "ExplorationSampling.h"
#include "ExplorationViewHost.h"
#include "NumericHelpers.h"
#include "PQMeshNeighborhood.h"
#include "PQMeshTools.h"
#include "PickColorId.h"

#include <GL/glu.h>
#include <QMouseEvent>
#include <QWheelEvent>

#include <cmath>
#include <iostream>

namespace {

// Tessellation of the GLU spheres and cylinders used for samples, points and axes.
constexpr int SphereSlices = 10;
constexpr int SphereStacks = 10;
constexpr int CylinderSlices = 10;
constexpr int CylinderStacks = 8;

void setMaterial(GLenum face, const GLfloat ambient[4], const GLfloat diffuse[4], const GLfloat specular[4])
{
  glMaterialfv(face, GL_AMBIENT, ambient);
  glMaterialfv(face, GL_DIFFUSE, diffuse);
  glMaterialfv(face, GL_SPECULAR, specular);
  // One shininess, 40, for both faces.
  glMaterialf(face, GL_SHININESS, 40);
}

} // namespace

Exploration3DWidget::Exploration3DWidget(QWidget* parent)
  : QGLWidget(parent), quadric_(gluNewQuadric())
{
}

Exploration3DWidget::~Exploration3DWidget()
{
  gluDeleteQuadric(quadric_);
  delete polyhedron_;
}

void Exploration3DWidget::setPolyhedron(GeMeshTemplate* mesh)
{
  // Without this check, passing the current mesh again would delete it and then keep the dangling
  // pointer.
  if (mesh == polyhedron_)
    return;
  delete polyhedron_;
  polyhedron_ = mesh;
  if (polyhedron_ && polyhedron_->n_vertices() > 0)
  {
    boxMin_ = boxMax_ = polyhedron_->point(*polyhedron_->vertices_begin());
    for (auto v : polyhedron_->vertices())
    {
      boxMin_.minimize(polyhedron_->point(v));
      boxMax_.maximize(polyhedron_->point(v));
    }
  }
  else
    boxMin_ = boxMax_ = Ge3D(0, 0, 0);
  viewAll();
}

void Exploration3DWidget::viewAll()
{
  if (!polyhedron_)
    return;
  camera_.frame(boxMin_, boxMax_);
  const double edge = PQMeshTools(polyhedron_).meanEdgeLength();
  // Markers scale with the mesh: a mean edge of 0.4 gives spheres of radius 0.1 and axes of radius
  // 0.05.
  sphereRadius_ = edge / 4;
  axisRadius_ = edge / 8;
}

void Exploration3DWidget::generateSamples(int count)
{
  if (!polyhedron_)
    return;
  samples_.clear();
  // The order, marks and current sample name samples of the old list.
  navigationOrder_.clear();
  neighbourMarks_.clear();
  currentSample_ = -1;
  seedRandom();
  const PQMeshTools tools(polyhedron_);
  std::vector<Ge3D> centroids;
  for (int f = 0; f < static_cast<int>(polyhedron_->n_faces()); ++f)
    centroids.push_back(tools.faceCentroid(f));
  // Sampling starts at a random face's centroid and picks count centroids by farthest-point
  // sampling.
  samples_ = ExplorationSampling::farthestPointSamples(
    centroids, randomInt(static_cast<int>(centroids.size())), count);
}

bool Exploration3DWidget::hasBases() const
{
  if (!plugin_ || !plugin_->explorationNeighborhood())
    return false;
  // Bases of another length would give no sample but the zero vector: a collapsed mesh.
  return ExplorationSampling::basesFit(plugin_->exploration3DBases(),
                                       3 * plugin_->explorationNeighborhood()->deformableCount());
}

Ge3D Exploration3DWidget::projected(const Ge3D& point) const
{
  Ge3D onSurface = point;
  // The nearest point on the polyhedron's triangles; if that search fails, the point is kept as
  // given.
  PQMeshTools tools(polyhedron_);
  if (!tools.closestPointOnTriangleMesh(point, polyhedron_, onSurface))
    return point;
  return onSurface;
}

bool Exploration3DWidget::optimizeSamples()
{
  return optimizeSamples(std::cout);
}

bool Exploration3DWidget::optimizeSamples(std::ostream& out)
{
  if (!hasBases())
  {
    out << "Load Neighborhood and .exf3 file!" << std::endl;
    return false;
  }
  if (!polyhedron_ || samples_.empty())
    return false;
  std::vector<GeVector> vectors(samples_.size());
  for (size_t i = 0; i < samples_.size(); ++i)
    sampleVector(samples_[i].x, samples_[i].y, samples_[i].z, vectors[i]);
  const PQMeshTools tools(polyhedron_);
  // The spacing radius depends on the total face measure and the number of samples, so it shrinks
  // as samples are added.
  const double radius =
    ExplorationSampling::spacingRadius(tools.faceMeasureSum(), static_cast<int>(samples_.size()));
  std::vector<double> distances;
  const std::vector<Ge3D> moved =
    ExplorationSampling::spacingStep(samples_, vectors, radius, tools.meanEdgeLength(), distances);
  // The moved positions are snapped back onto the surface, and only then is the navigation order
  // rebuilt. Until the first successful call after generateSamples(), the order is empty and
  // navigateToSample() does nothing.
  for (size_t i = 0; i < moved.size(); ++i)
    samples_[i] = projected(moved[i]);
  navigationOrder_ = ExplorationSampling::navigationOrder(samples_);
  out << "-------- deviation: " << ExplorationSampling::deviation(distances) << " ---------"
      << std::endl;
  return true;
}

void Exploration3DWidget::optimizeSingleSample()
{
  if (!polyhedron_ || samples_.empty())
    return;
  // Past the last sample the step starts over at the first.
  currentSample_ = (currentSample_ + 1) % static_cast<int>(samples_.size());
  neighbourMarks_.clear();
  const PQMeshTools tools(polyhedron_);
  const double radius =
    ExplorationSampling::spacingRadius(tools.faceMeasureSum(), static_cast<int>(samples_.size()));
  const Ge3D moved = ExplorationSampling::singleSampleStep(samples_, currentSample_, radius,
                                                           tools.meanEdgeLength(), neighbourMarks_);
  // The sample itself stays where it is; its projected new position is only added to movedPoints_,
  // which paintGL draws in cyan.
  movedPoints_.push_back(projected(moved));
}

void Exploration3DWidget::navigateToSample(int index)
{
  if (index < 0 || index >= static_cast<int>(navigationOrder_.size()))
    return;
  // The index runs through the navigation order, which maps it to a sample.
  currentSample_ = navigationOrder_[index];
  const Ge3D& s = samples_[currentSample_];
  showMeshAt(s.x, s.y, s.z);
}

void Exploration3DWidget::showMeshAt(double a, double b, double c)
{
  if (!hasBases())
    return;
  PQMeshNeighborhood* neighborhood = plugin_->explorationNeighborhood();
  const ExplorationViewHost::MeshMode mode = plugin_->explorationMeshMode();
  const GeVector v = ExplorationSampling::explorationVector(
    plugin_->exploration3DBases(), a, b, c, mode == ExplorationViewHost::OsculantMesh,
    3 * neighborhood->deformableCount());
  // In NoMesh mode a fresh GeVector of the same size is shown in place of the computed one.
  const GeVector shown = mode == ExplorationViewHost::NoMesh ? GeVector(v.size) : v;
  // The neighbourhood may return no mesh, and then nothing is shown.
  if (GeMeshTemplate* mesh = neighborhood->meshOf(shown))
    plugin_->showExplorationMesh(mesh);
}

void Exploration3DWidget::sampleVector(double a, double b, double c, GeVector& out) const
{
  // Without a neighbourhood the length is 0. Unlike showMeshAt(), this always asks for the
  // osculant form.
  const int length = plugin_ && plugin_->explorationNeighborhood()
                       ? 3 * plugin_->explorationNeighborhood()->deformableCount()
                       : 0;
  out = ExplorationSampling::explorationVector(
    plugin_ ? plugin_->exploration3DBases() : std::vector<GeVector>(), a, b, c, true, length);
}

// --- Drawing ------------------------------------------------------------------------

void Exploration3DWidget::initializeGL()
{
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  // The offset pushes filled faces back in depth, so edges drawn over them pass the depth test.
  glPolygonOffset(1, 1);
  glEnable(GL_DEPTH_TEST);
  glClearDepth(1);
  const GLfloat frontAmbient[] = {0.02f, 0.08f, 0.14f, 1}, frontDiffuse[] = {0.08f, 0.32f, 0.56f, 1},
                frontSpecular[] = {0.07f, 0.28f, 0.49f, 1};
  const GLfloat backAmbient[] = {0.172f, 0.172f, 0.088f, 1},
                backDiffuse[] = {0.688f, 0.688f, 0.352f, 1},
                backSpecular[] = {0.602f, 0.602f, 0.308f, 1};
  // Front and back faces get separate materials, so the two sides of the surface look different
  // under two-sided lighting.
  setMaterial(GL_FRONT, frontAmbient, frontDiffuse, frontSpecular);
  setMaterial(GL_BACK, backAmbient, backDiffuse, backSpecular);
}

void Exploration3DWidget::resizeGL(int, int)
{
  setCamera();
}

void Exploration3DWidget::setCamera()
{
  glViewport(0, 0, width(), height());
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // A zero height would divide by zero, so the aspect falls back to 1.
  gluPerspective(ExplorationCamera::FieldOfView, height() > 0 ? double(width()) / height() : 1, camera_.nearDistance,
                 camera_.farDistance);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  const ExplorationCamera& c = camera_;
  gluLookAt(c.eye.x, c.eye.y, c.eye.z, c.centre.x, c.centre.y, c.centre.z, c.up.x, c.up.y, c.up.z);
}

void Exploration3DWidget::setLights()
{
  const GLfloat white[] = {1, 1, 1, 1};
  // The two lights sit on opposite sides of the origin, so both sides of the model are lit.
  const GLfloat position0[] = {400, 400, 200, 1}, position1[] = {-400, -400, -200, 1};
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
  const GLenum lights[] = {GL_LIGHT0, GL_LIGHT1};
  const GLfloat* positions[] = {position0, position1};
  for (int i = 0; i < 2; ++i)
  {
    glLightfv(lights[i], GL_POSITION, positions[i]);
    glLightfv(lights[i], GL_AMBIENT, white);
    glLightfv(lights[i], GL_DIFFUSE, white);
    glLightfv(lights[i], GL_SPECULAR, white);
    glEnable(lights[i]);
  }
  glEnable(GL_LIGHTING);
}

void Exploration3DWidget::drawPolyhedronFaces()
{
  // The face normals are recomputed on every draw, so they follow the current vertex positions.
  polyhedron_->request_face_normals();
  polyhedron_->update_face_normals();
  for (auto f : polyhedron_->faces())
  {
    const Ge3D n = polyhedron_->normal(f);
    glNormal3d(n.x, n.y, n.z);
    glBegin(GL_POLYGON);
    for (auto v : polyhedron_->fv_range(f))
    {
      const Ge3D& p = polyhedron_->point(v);
      glVertex3d(p.x, p.y, p.z);
    }
    glEnd();
  }
}

void Exploration3DWidget::drawPolyhedronEdges()
{
  glBegin(GL_LINES);
  for (auto e : polyhedron_->edges())
  {
    // Each edge is drawn once, from its first halfedge.
    const auto h = polyhedron_->halfedge_handle(e, 0);
    const Ge3D& p = polyhedron_->point(polyhedron_->from_vertex_handle(h));
    const Ge3D& q = polyhedron_->point(polyhedron_->to_vertex_handle(h));
    glVertex3d(p.x, p.y, p.z);
    glVertex3d(q.x, q.y, q.z);
  }
  glEnd();
}

void Exploration3DWidget::drawSphere(const Ge3D& centre, double radius)
{
  glPushMatrix();
  glTranslated(centre.x, centre.y, centre.z);
  gluSphere(quadric_, radius, SphereSlices, SphereStacks);
  glPopMatrix();
}

void Exploration3DWidget::drawCylinder(const Ge3D& p, const Ge3D& q, double r1, double r2)
{
  // gluCylinder builds along +z from the origin, so the frame is turned from z to the axis by
  // angle acos(axis.z / height) about z × axis.
  Ge3D axis = q - p;
  // A vertical axis has no rotation axis of its own to turn about.
  if (std::fabs(axis.x) < 1e-8 && std::fabs(axis.y) < 1e-8)
    axis.y += 1e-8;
  const double height = norm(axis);
  const Ge3D z(0, 0, 1);
  const Ge3D turnAxis = cross(z, axis);
  // The clamp keeps rounding from putting the cosine outside acos's domain.
  const double angle = std::acos(std::max(-1.0, std::min(1.0, axis.z / height))) * 180 / M_PI;
  glPushMatrix();
  glTranslated(p.x, p.y, p.z);
  glRotated(angle, turnAxis.x, turnAxis.y, turnAxis.z);
  gluCylinder(quadric_, r1, r2, height, CylinderSlices, CylinderStacks);
  glPopMatrix();
}

void Exploration3DWidget::drawAxes()
{
  double l = 0;
  // l is the largest absolute box coordinate, so each axis spans the box on both sides of the
  // origin.
  for (double v : {boxMin_.x, boxMin_.y, boxMin_.z, boxMax_.x, boxMax_.y, boxMax_.z})
    l = std::max(l, std::fabs(v));
  const Ge3D directions[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (const Ge3D& d : directions)
  {
    glColor3d(0.7 * d.x, 0.7 * d.y, 0.7 * d.z);
    drawCylinder(-l * d, l * d, axisRadius_, axisRadius_);
    // A cone from l to 1.1 l, with a base of 2.5 axis radii narrowing to a point, marks each axis'
    // positive end. The colour uses only the axis' own channel: x red, y green, z blue.
    drawCylinder(l * d, 1.1 * l * d, 2.5 * axisRadius_, 0);
  }
}

void Exploration3DWidget::paintGL()
{
  glClearColor(1, 1, 1, 1);
  glClearStencil(0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  setCamera();
  setLights();
  // No colour material: enabling it would copy the last colour drawn (a pick
  // colour, a sphere's) into the polyhedron's material.
  if (polyhedron_)
  {
    glShadeModel(GL_FLAT);
    // In this mode only the dark wireframe is drawn, so the current point is not hidden behind
    // filled faces.
    if (pickMode_ == PickCurrentPoint)
    {
      glDisable(GL_LIGHTING);
      glColor3d(0.2, 0.2, 0.2);
      drawPolyhedronEdges();
    }
    else
    {
      glEnable(GL_LIGHTING);
      glEnable(GL_POLYGON_OFFSET_FILL);
      drawPolyhedronFaces();
      glDisable(GL_POLYGON_OFFSET_FILL);
      glDisable(GL_LIGHTING);
      glColor3d(0.1, 0.1, 0.1);
      drawPolyhedronEdges();
    }
  }
  glDisable(GL_LIGHTING);
  // Samples appear only in PickSamples mode: red for the current one, yellow for those marked as
  // neighbours, magenta for the rest.
  if (pickMode_ == PickSamples)
    for (int i = 0; i < static_cast<int>(samples_.size()); ++i)
    {
      if (i == currentSample_)
        glColor3d(1, 0, 0);
      else if (neighbourMarks_.count(i))
        glColor3d(1, 1, 0);
      else
        glColor3d(1, 0, 1);
      drawSphere(samples_[i], sphereRadius_);
    }
  if (!samples_.empty())
  {
    glColor3d(0, 1, 1);
    for (const Ge3D& p : movedPoints_)
      drawSphere(p, sphereRadius_);
  }
  if (polyhedron_)
    drawAxes();
  // The current point is what the user drags and reads: neither the axes'
  // arrowheads nor the filled polyhedron around it may hide it.
  glDisable(GL_DEPTH_TEST);
  if (pressed_)
    glColor3d(1, 0, 0);
  else
    glColor3d(0, 1, 1);
  drawSphere(currentPoint_, 2 * sphereRadius_);
  glEnable(GL_DEPTH_TEST);
}

// --- Picking --------------------------------------------------------------------------

void Exploration3DWidget::drawPickScene()
{
  GLfloat clear[4];
  // The clear colour is saved and restored, so the pick pass clears to black without changing
  // paintGL's white.
  glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glClearColor(clear[0], clear[1], clear[2], clear[3]);
  setCamera();
  glDisable(GL_LIGHTING);
  glShadeModel(GL_FLAT);
  if (pickMode_ == PickCurrentPoint)
  {
    // The current point is the only thing drawn, so any coloured pixel under the mouse is a hit on
    // it.
    glColor3d(0, 0, 1);
    drawSphere(currentPoint_, 2 * sphereRadius_);
  }
  else if (pickMode_ == PickSamples)
  {
    if (polyhedron_)
    {
      // Black faces still hide samples behind the surface from the pick.
      glColor3d(0, 0, 0);
      glEnable(GL_POLYGON_OFFSET_FILL);
      drawPolyhedronFaces();
      glDisable(GL_POLYGON_OFFSET_FILL);
    }
    for (int i = 0; i < static_cast<int>(samples_.size()); ++i)
    {
      // Sample ids are offset by one; mousePressEvent subtracts it again.
      const auto rgb = PickColorId::colour(i + 1);
      glColor3ub(rgb[0], rgb[1], rgb[2]);
      drawSphere(samples_[i], sphereRadius_);
    }
  }
}

std::vector<int> Exploration3DWidget::pickAt(int x, int y)
{
  if (!PickColorId::canPick(x, y, width(), height()))
    return {};
  makeCurrent();
  drawPickScene();
  // The pick scene is never swapped to the screen. glFinish makes sure it is fully drawn into the
  // back buffer before the read.
  glFinish();
  unsigned char pixels[3 * PickColorId::MaxHits];
  glReadBuffer(GL_BACK);
  // An alignment of 1 keeps the RGB rows tightly packed, matching the pixels array.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // GL rows run from the bottom, so y is flipped. The window starts two pixels left of and below
  // the pointer.
  glReadPixels(x - 2, height() - y - 2, PickColorId::Window, PickColorId::Window, GL_RGB,
               GL_UNSIGNED_BYTE, pixels);
  return PickColorId::ids(pixels, PickColorId::MaxHits);
}

void Exploration3DWidget::mousePressEvent(QMouseEvent* event)
{
  // The position is kept even in NoPick mode, since rotation and panning measure their deltas from
  // it.
  lastX_ = event->x();
  lastY_ = event->y();
  if (pickMode_ == NoPick)
    return;
  const std::vector<int> hits = pickAt(event->x(), event->y());
  if (hits.empty())
  {
    update();
    return;
  }
  if (pickMode_ == PickCurrentPoint)
    pressed_ = true;
  else
  {
    const int sample = hits.front() - 1;
    if (sample < 0 || sample >= static_cast<int>(samples_.size()))
      return;
    currentSample_ = sample;
    showMeshAt(samples_[sample].x, samples_[sample].y, samples_[sample].z);
  }
  update();
}

void Exploration3DWidget::mouseReleaseEvent(QMouseEvent*)
{
  pressed_ = false;
  update();
}

void Exploration3DWidget::mouseMoveEvent(QMouseEvent* event)
{
  const int x = event->x(), y = event->y();
  if (x < 0 || y < 0 || x > width() || y > height())
    return;
  const int dx = x - lastX_, dy = y - lastY_;
  if (event->modifiers() & Qt::AltModifier)
  {
    // The early returns leave lastX_ and lastY_ as they were, so the next handled move measures
    // its delta from the last handled position.
    if (pickMode_ != PickCurrentPoint || !pressed_)
      return;
    // The drag offset is scaled by the box diagonal, so the point moves at a pace that fits the
    // model's size.
    currentPoint_ += camera_.dragOffset(dx, dy, boxDiagonal());
    showMeshAt(currentPoint_.x, currentPoint_.y, currentPoint_.z);
  }
  else if (event->buttons() & Qt::LeftButton)
    camera_.rotate(dx, dy);
  else if (event->buttons() & Qt::RightButton)
    camera_.pan(dx, dy, height());
  update();
  lastX_ = x;
  lastY_ = y;
}

void Exploration3DWidget::wheelEvent(QWheelEvent* event)
{
  camera_.zoom(event->angleDelta().y(), width());
  // The zoom takes the wheel: the scroll area around the panel must not scroll too.
  event->accept();
  update();
}
