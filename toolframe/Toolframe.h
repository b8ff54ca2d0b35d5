#ifndef TOOLFRAME_H
#define TOOLFRAME_H

#include "GePolyline.h"
#include "ZovPickRecord.h"
#include "ZovPluginInterface.h"

#include "ge/Ge2D.h"
#include "ge/Ge3D.h"
#include "ge/GeBsplineCurve.h"
#include "ge/GeSplineSurfaceT.h"

#include <QDir>
#include <QKeySequence>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <map>
#include <string>
#include <vector>

class QAction;
class QButtonGroup;
class QCheckBox;
class QDoubleSpinBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSlider;
class QTabWidget;
class QTreeWidgetItem;
class QWidget;
class Scenelet;
class ZovApplicationInterface;
class ZovMainWidget;

/// Toolframe is the base of tool plug-ins: it keeps the main window it was given and
/// builds one tool page in the "Plugins" tab area row by row (column 0 labels, column 1
/// editors). A `slot` argument is a string slot signature of the plug-in object itself,
/// as made by SLOT(); null means no connection.
///
/// Three drawing modes turn the main window's picks into geometry: a point and a
/// polyline in the plane z = 0, and a curve on a spline surface. Each runs from its start
/// operation until its Done slot (completion or the window's "Cancel"), picks in "Ray
/// Pick" meanwhile, and reports its result by a signal. One mode at a time.
///
/// \code
///   bool MyTool::initialize(ZovMainWidget* mainWidget) {
///     Toolframe::initialize(mainWidget);
///     addTab("My Tool");
///     addLineEntry("Radius", radiusEdit, "1.0", SLOT(radiusChanged(const QString&)), "", 0);
///     addButtons("OK", SLOT(ok()), "Cancel", SLOT(cancel()), 1);
///     return true;
///   }
/// \endcode
class Toolframe : public QObject, public ZovPluginInterface
{
  Q_OBJECT
  Q_INTERFACES(ZovPluginInterface)

public:
  Toolframe();
  /// Runs `finalizeBase`, which does nothing a second time.
  ~Toolframe() override;

  bool initialize(ZovMainWidget* mainWidget) override;
  bool finalize() override;

signals:
  void drewPlanarPoint(const Ge2D& point);
  void drewPlanarLine(const GePolyline<Ge3D>& line);
  void drewCurveOnSurface(Scenelet* surface, const GeBsplineCurve<Ge2D>& curve);

public slots:
  /// Both remove the tool page.
  void ok();
  void cancel();
  void drawPlanarPointCallback(const ZovPickRecord& record);
  void drawPlanarPointDone();
  void drawPlanarLineCallback(const ZovPickRecord& record);
  void drawPlanarLineDone();
  void drawCurveOnSurfaceCallback(const ZovPickRecord& record);
  void drawCurveOnSurfaceDone();
  /// Ends the curve mode without a curve when \p object is its surface, which the main
  /// window is deleting.
  void drawCurveOnSurfaceTargetDeleted(Scenelet* object);
  /// Run by a "..." button of a file-name entry: lets the user choose a file name.
  void addFilenameEntryDialog();

protected:
  /// Starts the mode that emits `drewPlanarPoint` with the next pick in z = 0.
  void drawPlanarPoint();
  /// Starts the mode that collects picks in z = 0 into a polyline; a pick at its first
  /// point closes it and ends the mode.
  void drawPlanarLine();
  /// Starts the mode that collects surface parameters of \p surface for an interpolating
  /// cubic; a pick beside the surface reaches to the border of the parameter square.
  void drawCurveOnSurface(Scenelet* surface);
  /// Replaces the preview row \p item by a polyline through the surface points of
  /// \p parameters.
  void drawCurveOnSurfaceUpdateControls(QTreeWidgetItem*& item,
                                        const std::vector<Ge2D>& parameters,
                                        const GeSplineSurfaceT<Ge3D>& surface);

  bool initializeBase(ZovMainWidget* mainWidget);
  /// Deletes the menu actions and removes the tool page.
  bool finalizeBase();

  /// Builds the tool page and shows it as the current, last tab titled \p title.
  void addTab(const char* title);
  /// Removes tab \p index and deletes the tool page.
  void removeTab(int index);

  void addText(const QString& text, QLabel*& label, unsigned row);
  void addText(const QString& text, unsigned row);
  void addSpacing(unsigned row);
  void addLineEntry(const QString& label, QLineEdit*& edit, const QString& text, const char* slot,
                    const QString& tooltip, unsigned row);
  /// Two line edits after one label, in one cell when \p packed, else in two columns.
  void addLineEntries(const QString& label, QLineEdit*& edit1, const QString& text1,
                      const QString& tooltip1, QLineEdit*& edit2, const QString& text2,
                      const QString& tooltip2, bool packed, unsigned row, unsigned column);
  void addCheckBox(const QString& label, QCheckBox*& box, bool checked, const char* slot,
                   const QString& tooltip, unsigned row);
  void addCheckableLineEntry(const QString& label, QCheckBox*& box, bool checked,
                             const QString& text, QLineEdit*& edit, const char* slot,
                             const QString& tooltip, unsigned row);
  void addRadioButton(const QString& label, QRadioButton*& button, bool checked,
                      QButtonGroup* group, const char* slot, const QString& tooltip, unsigned row);
  /// Values are truncated to integers.
  void addSlider(const QString& label, QSlider*& slider, double value, double minimum,
                 double maximum, double step, const char* slot, const QString& tooltip,
                 unsigned row);
  void addDoubleSpinBox(const QString& label, QDoubleSpinBox*& box, double value, double minimum,
                        double maximum, double step, double decimals, const char* slot,
                        const QString& tooltip, unsigned row);
  void addButton(const QString& label, QPushButton*& button, const char* slot, unsigned row,
                 unsigned column);
  void addButton(const QString& label, const char* slot, unsigned row, unsigned column);
  void addButtons(const QString& firstLabel, const char* firstSlot, const QString& secondLabel,
                  const char* secondSlot, unsigned row);
  /// A line edit with a "..." button that browses from \p folder.
  void addFilenameEntry(const QString& label, QLineEdit*& edit, const QString& text,
                        const QString& tooltip, const char* slot, const QDir& folder,
                        unsigned row);

  /// An action owned by \p receiver, kept until `finalizeBase`; added to \p menu if any.
  QAction* addMenuEntry(QMenu* menu, const QString& text, QObject* receiver, const char* slot,
                        QKeySequence shortcut);
  QAction* addMenuEntry(const QString& menuName, const QString& text, QObject* receiver,
                        const char* slot, QKeySequence shortcut);
  void addMenuSeparator(const QString& menuName);
  QMenu* addMenuSubmenu(const QString& menuName, const QString& title);

  /// The folder and line edit of the file-name entry whose "..." button is \p button;
  /// false (with a message on stderr) when \p button is none of them.
  bool findFilenameEntry(QObject* button, QDir& folder, QLineEdit*& edit) const;
  /// Puts the chosen file into \p edit when the dialog was accepted with one file.
  static void applyFilenameChoice(QLineEdit* edit, bool accepted, const QStringList& files);

  /// The main window's interface, null without one.
  ZovApplicationInterface* application() const;

  std::string savedPickStyle;
  Ge2D planarPoint;
  GePolyline<Ge3D> planarLine;
  QTreeWidgetItem* planarLineItem;
  ZovMainWidget* mainWidget;
  QWidget* pluginWidget;
  QTabWidget* tabWidget;
  QWidget* tabPage;
  QGridLayout* tabLayout;
  int tabIndex;
  std::vector<QAction*> menuActions;
  Scenelet* surfaceTarget;
  std::vector<Ge2D> surfaceControlPoints;
  QTreeWidgetItem* controlPolygonItem;
  std::string savedCurvePickStyle;
  std::map<QObject*, QDir> addFilenameEntryDirMap;
  std::map<QObject*, QLineEdit*> addFilenameEntryLineEditMap;

private:
  /// Connects the window's picks and "Cancel" to a mode's slots and switches to
  /// "Ray Pick", keeping the former pick style in \p saved.
  void startPickMode(const char* callback, const char* done, std::string& saved);
  /// Undoes `startPickMode`.
  void endPickMode(const char* callback, const char* done, const std::string& saved);
  /// Leaves the curve mode: preview gone, surface and parameters forgotten, picks and
  /// deletions no longer followed.
  void endCurveOnSurface();
  /// Shows \p line as a new tree row \p name, replacing the row \p item.
  void showPreview(QTreeWidgetItem*& item, const GePolyline3D& line, const char* name);
  void removePreview(QTreeWidgetItem*& item);
  /// Removes the tool page wherever its tab now is.
  void removeOwnTab();
  /// Whether a page exists for the builders; complains on stderr otherwise.
  bool hasPage(const char* operation) const;
  void connectIfSlot(QObject* sender, const char* signal, const char* slot);
  QLabel* addLabel(const QString& text, unsigned row, unsigned column);

  /// The scroll area that shows and owns the tool page; tracked so that a tab area
  /// deleted before this object is never touched.
  QPointer<QScrollArea> pageHolder;
};

#endif
