#ifndef MORPHLAB_TESTCASELAYOUT_H
#define MORPHLAB_TESTCASELAYOUT_H

#include <QDir>
#include <QString>

/// TestCaseLayout knows the folder of prepared exploration models
/// ("Tessaly_TestCases"): where it is found and which files of it each panel
/// choice (model, 2-D or 3-D, case 1 or 2) reads. It also says which group of
/// panel controls each kind of loaded model makes usable.
class TestCaseLayout
{
public:
  static constexpr const char* folderName = "Tessaly_TestCases";

  /// What a loader last loaded; the values the plug-in keeps in `loadedModel`.
  enum LoadedModel { Nothing = -1, Demo = 0, Deformation = 1, ReducedIntrinsic = 2 };

  /// Which control groups a loaded model leaves enabled.
  struct ControlStates
  {
    bool demo;              ///< the demo view, sample count, sample buttons and navigation
    bool deformation;       ///< distance, rings, sequence and "Explore"
    bool reducedIntrinsic;  ///< the reduced/intrinsic distance slider
  };

  /// Looks for a folder "Tessaly_TestCases" in \p start and each folder above it;
  /// on success \p out names it. A file of that name does not count.
  static bool find(const QString& start, QDir& out);
  /// Where find() looked, for the user who did not start the program beside
  /// the test cases: \p start, named as the folder the program was started
  /// from, and every folder above it.
  static QString whereLooked(const QString& start);

  /// The model's folder for a panel model name ("Train Station" is TrainStation).
  static QString modelFolder(const QString& modelName);
  /// The scene file of a model.
  static QString sceneFile(const QDir& testCases, const QString& modelName);
  /// The ".exf" file of a 2-D demo case; empty for a model without demo cases.
  static QString exploration2DFile(const QDir& testCases, const QString& modelName, int testCase);
  /// The ".exf3" file of a 3-D demo case; empty for a model without demo cases.
  static QString exploration3DFile(const QDir& testCases, const QString& modelName, int testCase);
  /// The polyhedron mesh that goes with exploration3DFile().
  static QString polyhedronFile(const QDir& testCases, const QString& modelName, int testCase);
  /// The reduced-intrinsic basis file of a model.
  static QString reducedIntrinsicFile(const QDir& testCases, const QString& modelName);

  /// Only the group of the model just loaded is usable.
  static ControlStates controlsAfterLoading(LoadedModel model);

private:
  /// "eigenI_eigenJ_eigenK" of a 3-D demo case; empty when there is none.
  static QString eigenTriple(const QString& modelName, int testCase);
};

#endif
