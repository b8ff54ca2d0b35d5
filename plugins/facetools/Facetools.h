#ifndef FACETOOLS_FACETOOLS_H
#define FACETOOLS_FACETOOLS_H

#include "ZovPluginInterface.h"

#include <QObject>
#include <QPointer>

class Facetry;
class QCheckBox;
class QWidget;
class Scenelet;
class ZovApplicationInterface;

/// Facetools is the mesh-tools plug-in object: it registers the mesh open handler, adds
/// the "Mesh" page to the preferences dialog and offers its commands as public slots.
/// It builds no menu or action: the commands are reached by name through Qt's
/// meta-object system, and their order below is their slot index (0 to 26).
class Facetools : public QObject, public ZovPluginInterface
{
  Q_OBJECT
  Q_PLUGIN_METADATA(IID ZovPluginInterface_iid)
  Q_INTERFACES(ZovPluginInterface)

public:
  Facetools();
  /// Runs finalize.
  ~Facetools() override;

  /// Registers the open handler and follows the main window's preferences dialog and
  /// object deletions. False (with a message on std::cerr) when registering fails.
  bool initialize(ZovMainWidget* mainWidget) override;
  /// Takes the "Mesh" page out of the preferences dialog, if both still exist.
  bool finalize() override;

public slots:
  void openTexture();
  void deleteColor();
  void resetColor();
  void updateVertColor();
  void updateFaceColor();
  void updateMeshColor();
  void deleteTexture();
  void prefDialogOpenedSlot();
  void prefReadMeshVertexNormalsChangedSlot(bool checked);
  void prefWriteMeshVertexNormalsChangedSlot(bool checked);
  void joinMeshes();
  void mergeMesh();
  void createReferenceTriangleMesh();
  void computeMinEnclSphere();
  void projectLines();
  void projectLineVertices();
  void projectMesh();
  void projectMeshBnd();
  void projectMeshVertices();
  void projectPC();
  void projectPCVertices();
  void setTarget();
  void updateTargetOnDelete(Scenelet* object);
  void scaleMesh();
  void subdivideMeshEdges();
  void convertToCurves();
  void coarsifyMesh();

private:
  /// Runs a command on the host, if there still is one.
  void run(void (*command)(ZovApplicationInterface&)) const;
  /// Asks for one number; false when the user cancels.
  bool askNumber(const char* title, const char* label, double start, int decimals, double& value) const;
  void storeSetting(const char* key, bool value) const;

  Facetry* target;
  // Guarded: the preferences dialog owns the page and may delete it before us.
  QPointer<QWidget> prefPage;
  QPointer<QCheckBox> readNormalsBox;
  QPointer<QCheckBox> writeNormalsBox;
};

#endif
