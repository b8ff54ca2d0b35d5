/*
 * Drives the main window's object tree. It adds render objects as top-level rows, as children or
 * as HUD children, and deletes them while recording the signals sent. It also covers the check
 * boxes, colour handlers and property dialog that change how objects are drawn.
 * ZovObjectsTestAccess lets tests call private colour handlers with a chosen colour and see
 * whether the dialog exists. Dotted varies the set of styles an object has, and OwnTyped varies
 * its node type. Results are read back through objectOf, which takes the object from a row's user
 * data, and through isDrawn, which measures the scene graph.
 */
#include <algorithm>
#include <functional>
#include <tuple>

#include <QCheckBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <Inventor/SbLinear.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodekits/SoShapeKit.h>
#include <Inventor/nodes/SoCamera.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoMaterialBinding.h>
#include <Inventor/nodes/SoSeparator.h>

#include <gmock/gmock.h>

#include "ShellWindowFixture.h"
#include "StreamCapture.h"
#include "ZovNames.h"

using ::testing::ElementsAre;

// Reaches the cores behind the colour dialogs of the object tree.
class ZovObjectsTestAccess
{
public:
    // Applies a colour to a row directly, so the test picks the colour instead of a dialog.
    static void rowColor(ZovMainWidget& window, QTreeWidgetItem* item, const QColor& color)
    {
        window.applyRowColor(item, color);
    }
    static void propertyColor(ZovMainWidget& window, int style, const QColor& color)
    {
        window.applyPropertyColor(style, color);
    }
    // Null until showPropertyDialog has built the dialog for a selection. Tests use this to tell
    // whether it was opened.
    static QDialog* propertyDialog(ZovMainWidget& window) { return window.propertyDialog; }
};

namespace
{
// A square that has faces and points but no lines, like a point cloud with a hull.
class Dotted : public UnitSquare
{
public:
    // Having no LINES style disables the E box of its row and the dialog's Lines Color row.
    bool hasStyle(drawStyleT style) override { return style == FILLED || style == POINTS; }
};

// A render object registered under a node type of its own instead of "Scenelet".
// The registration macros define static accessors this test never calls.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
class OwnTyped : public UnitSquare
{
    // Gives OwnTyped a node type of its own. Its parent is Scenelet, so the window's type check
    // sees a different class name.
    SO_NODE_HEADER(OwnTyped);

public:
    // Registers the type, so it must run before the first OwnTyped is constructed.
    static void initClass() { SO_NODE_INIT_CLASS(OwnTyped, Scenelet, "Scenelet"); }
    OwnTyped() { SO_NODE_CONSTRUCTOR(OwnTyped); }
};
SO_NODE_SOURCE(OwnTyped)
#pragma GCC diagnostic pop

Scenelet* objectOf(QTreeWidgetItem* item)
{
    // Column 0's user role holds the Scenelet as a void pointer. The cast relies on every managed
    // row having been filled that way by the window.
    return static_cast<Scenelet*>(item->data(0, Qt::UserRole).value<void*>());
}

// Whether anything of the object is drawn (hidden objects have no style subgraph).
bool isDrawn(Scenelet* object)
{
    SoGetBoundingBoxAction box(SbViewportRegion(100, 100));
    box.apply(object);
    // An empty bounding box means no geometry of the object is traversed at all.
    return !box.getBoundingBox().isEmpty();
}
}

class ObjectsTest : public ShellWindowFixture
{
protected:
    QTreeWidget* tree() const { return window->getTreeWidget(); }

    QCheckBox* box(QTreeWidgetItem* item, int column) const
    {
        // Returns null when the cell holds no check box, so callers only ask for columns 1 to 5.
        return qobject_cast<QCheckBox*>(tree()->itemWidget(item, column));
    }

    // Enabled and checked state of the F, E and V boxes, as "F+", "E-", "V." (disabled).
    std::string styleBoxes(QTreeWidgetItem* item) const
    {
        std::string text;
        const char names[] = "FEV";
        for (int i = 0; i < 3; ++i)
        {
            QCheckBox* styleBox = box(item, 2 + i);
            text += names[i];
            // For example, a square with faces shown and lines and points off reads "F+E-V-",
            // while an object without lines reads "E." in the middle.
            text += !styleBox->isEnabled() ? "." : styleBox->isChecked() ? "+" : "-";
        }
        return text;
    }

    // Filled by the handlers that recordDeletions installs, in the order the signals arrive.
    std::vector<std::string> deletions;

    void recordDeletions(const std::vector<std::pair<Scenelet*, std::string>>& names)
    {
        // The name table is captured by value, so the handlers outlive the argument. An unknown
        // object is logged as "?".
        auto nameOf = [names](Scenelet* object) {
            for (const auto& entry : names)
                if (entry.first == object)
                    return entry.second;
            return std::string("?");
        };
        // The two signals are logged with distinct prefixes, so a test can check that each
        // announcement comes right before its deletion.
        QObject::connect(window.get(), &ZovMainWidget::object2Delete,
                         [this, nameOf](Scenelet* object) { deletions.push_back("2delete " + nameOf(object)); });
        QObject::connect(window.get(), &ZovMainWidget::objectDeleted,
                         [this, nameOf](Scenelet* object) { deletions.push_back("deleted " + nameOf(object)); });
    }
};

TEST_F(ObjectsTest, TopLevelRowsHoldTheObjectAndItsSwitches)
{
    UnitSquare* square = addSquare("square");
    QTreeWidgetItem* item = tree()->topLevelItem(0);

    EXPECT_EQ(item->text(0), "square");
    EXPECT_EQ(objectOf(item), square);
    // The new object is expected as the last child of the object root, after the fixed nodes.
    EXPECT_EQ(window->getObjectRoot()->findChild(square), window->getObjectRoot()->getNumChildren() - 1);
    EXPECT_TRUE(box(item, 1)->isChecked());
    // Only top-level visibility boxes get a custom context menu. Child rows keep the default, as
    // the children test checks.
    EXPECT_EQ(box(item, 1)->contextMenuPolicy(), Qt::CustomContextMenu);
    EXPECT_EQ(styleBoxes(item), "F+E-V-");
    // The sixth column holds a box that cannot be checked.
    EXPECT_FALSE(box(item, 5)->isCheckable());
}

TEST_F(ObjectsTest, StyleBoxesFollowTheStylesAnObjectHas)
{
    // The same check runs for each of the three ways to add an object, so every entry point must
    // set the style boxes alike.
    struct Case
    {
        const char* how;
        std::function<QTreeWidgetItem*(Scenelet*)> append;
    };
    const Case cases[] = {
        {"top level", [this](Scenelet* o) { return window->appendObject(o, "o"); }},
        {"child", [this](Scenelet* o) { return window->appendObject(addSquare("parent"), o, "o", false); }},
        {"many",
         [this](Scenelet* o) {
             // appendObjects returns nothing, so the new row is taken as the last top-level item.
             window->appendObjects({o}, QStringList("o"));
             return tree()->topLevelItem(tree()->topLevelItemCount() - 1);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.how);
        QTreeWidgetItem* item = c.append(new Dotted);
        EXPECT_EQ(styleBoxes(item), "F+E.V-");
        // Clears the tree, removing the child case's parent too, so the next case starts empty.
        QMetaObject::invokeMethod(window.get(), "deleteAllObj");
    }
}

TEST_F(ObjectsTest, OnlyTheFirstTopLevelObjectBecomesCurrentAndIsFramed)
{
    SoCamera* camera = window->getCamera();
    const SbVec3f before = camera->position.getValue();
    UnitSquare* first = addSquare("first");
    const SbVec3f framed = camera->position.getValue();
    // Adding the first top-level object moves the camera to frame it and makes its row current.
    EXPECT_NE(framed, before);
    EXPECT_EQ(tree()->currentItem(), tree()->topLevelItem(0));

    // A recognisable camera position shows that later additions, top-level or child, neither
    // reframe the view nor change the current row.
    camera->position = SbVec3f(5, 5, 50);
    addSquare("second");
    window->appendObject(first, new UnitSquare, "child", false);
    EXPECT_EQ(camera->position.getValue(), SbVec3f(5, 5, 50));
    EXPECT_EQ(tree()->currentItem(), tree()->topLevelItem(0));
}

TEST_F(ObjectsTest, ChildrenHangUnderTheirParentOrTheHUDRoot)
{
    UnitSquare* parent = addSquare("parent");
    UnitSquare* child = new UnitSquare;
    UnitSquare* hudChild = new UnitSquare;
    QTreeWidgetItem* childItem = window->appendObject(parent, child, "child", false);
    // One overload takes the parent object and the other its tree item. The last argument puts the
    // child's node under the HUD root instead of under the parent.
    QTreeWidgetItem* hudItem = window->appendObject(tree()->topLevelItem(0), hudChild, "hud", true);

    ASSERT_NE(childItem, nullptr);
    ASSERT_NE(hudItem, nullptr);
    EXPECT_EQ(childItem->parent(), tree()->topLevelItem(0));
    EXPECT_EQ(hudItem->parent(), tree()->topLevelItem(0));
    EXPECT_EQ(box(childItem, 1)->contextMenuPolicy(), Qt::DefaultContextMenu);
    EXPECT_GE(parent->findChild(child), 0);
    EXPECT_GE(window->getHUDRoot()->findChild(hudChild), 0);
    EXPECT_EQ(parent->findChild(hudChild), -1);

    // Deleting the parent also removes the HUD child from the HUD root, although that node never
    // hung under the parent.
    window->deleteObject(parent);
    EXPECT_EQ(tree()->topLevelItemCount(), 0);
    EXPECT_EQ(window->getHUDRoot()->getNumChildren(), 1); // the HUD camera kit only
}

TEST_F(ObjectsTest, AChildOfAnUnmanagedParentIsRefused)
{
    // Both are referenced here because a refused append leaves ownership with the test. The unrefs
    // at the end release them.
    UnitSquare* stranger = new UnitSquare;
    stranger->ref();
    UnitSquare* child = new UnitSquare;
    child->ref();
    const int objectRootChildren = window->getObjectRoot()->getNumChildren();
    {
        StreamCapture cerr(std::cerr);
        // A parent object missing from the tree is reported on standard error, while a null parent
        // item is refused silently.
        EXPECT_EQ(window->appendObject(stranger, child, "child", false), nullptr);
        EXPECT_EQ(cerr.text(), "appendObject(): ERROR - parent item not found\n");
    }
    {
        StreamCapture cerr(std::cerr);
        EXPECT_EQ(window->appendObject(static_cast<QTreeWidgetItem*>(nullptr), child, "child", false), nullptr);
        EXPECT_EQ(cerr.text(), "");
    }
    // Neither refusal may change the scene graph.
    EXPECT_EQ(window->getObjectRoot()->getNumChildren(), objectRootChildren);
    EXPECT_EQ(stranger->findChild(child), -1);
    child->unref();
    stranger->unref();
}

TEST_F(ObjectsTest, ObjectsOfAnotherNodeTypeAreAdmittedWithAWarning)
{
    // Once the type is registered, appending prints a two-line warning but still adds the row.
    OwnTyped::initClass();
    StreamCapture cerr(std::cerr);
    QTreeWidgetItem* item = window->appendObject(new OwnTyped, "typed");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(cerr.text(), "ZovMainWidget: WARNING -- Your render object is not properly initialized\n"
                           "Your object is named OwnTyped which should be Scenelet\n");
    EXPECT_EQ(tree()->topLevelItemCount(), 1);
}

TEST_F(ObjectsTest, AppendObjectsTakesNamesInOrderAndSurvivesShortLists)
{
    UnitSquare* a = new UnitSquare;
    UnitSquare* b = new UnitSquare;
    UnitSquare* c = new UnitSquare;
    StreamCapture cerr(std::cerr);
    // The null entry at index 1 is skipped with a message, yet it still uses up the name
    // "skipped". Names go by index, so b takes "b" and c, at index 3 past the three names, gets an
    // empty name.
    window->appendObjects({a, nullptr, b, c}, QStringList() << "a" << "skipped" << "b");

    ASSERT_EQ(tree()->topLevelItemCount(), 3);
    EXPECT_EQ(tree()->topLevelItem(0)->text(0), "a");
    EXPECT_EQ(tree()->topLevelItem(1)->text(0), "b");
    EXPECT_EQ(tree()->topLevelItem(2)->text(0), "");
    EXPECT_EQ(objectOf(tree()->topLevelItem(2)), c);
    EXPECT_EQ(cerr.text(), "ZovMainWidget::appendObjects: object 1 is missing; skipped.\n");
}

TEST_F(ObjectsTest, GetObjectsWalksRowsInTreeOrderAndEmptiesTheListsFirst)
{
    // The starting entries show whether a call clears the lists. Only a non-empty tree does so.
    QList<QTreeWidgetItem*> items{nullptr};
    QList<Scenelet*> objects{nullptr, nullptr};
    window->getObjects(&items, &objects);
    EXPECT_EQ(items.size(), 1); // an empty tree leaves the lists alone
    EXPECT_EQ(objects.size(), 2);

    UnitSquare* parent = addSquare("parent");
    UnitSquare* child = new UnitSquare;
    window->appendObject(parent, child, "child", false);
    UnitSquare* other = addSquare("other");
    // Rows are visited depth first, so the child comes between its parent and the next top-level
    // object.
    window->getObjects(&items, &objects);
    EXPECT_THAT(objects, ElementsAre(parent, child, other));
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[1]->text(0), "child");

    // getSelectedObjects accepts null for the item list and fills only the objects.
    selectOnly({child, other});
    window->getSelectedObjects(nullptr, &objects);
    EXPECT_THAT(objects, ElementsAre(child, other));
}

TEST_F(ObjectsTest, DeletingAParentTellsAboutEveryLeafFirst)
{
    UnitSquare* parent = addSquare("parent");
    UnitSquare* child1 = new UnitSquare;
    UnitSquare* child2 = new UnitSquare;
    UnitSquare* grandchild = new UnitSquare;
    window->appendObject(parent, child1, "child1", false);
    window->appendObject(parent, child2, "child2", false);
    window->appendObject(child1, grandchild, "grandchild", false);
    recordDeletions({{parent, "parent"}, {child1, "child1"}, {child2, "child2"}, {grandchild, "grandchild"}});

    // Leaves go before their parents, each announced and then deleted before the next: grandchild,
    // then child1, child2 and finally parent.
    window->deleteObject(tree()->topLevelItem(0));

    EXPECT_THAT(deletions, ElementsAre("2delete grandchild", "deleted grandchild", "2delete child1", "deleted child1",
                                       "2delete child2", "deleted child2", "2delete parent", "deleted parent"));
    EXPECT_EQ(tree()->topLevelItemCount(), 0);
    EXPECT_EQ(window->getObjectRoot()->getNumChildren(), 4); // the fixed children only
}

TEST_F(ObjectsTest, DeletingWhatIsNotManaged)
{
    addSquare("square");
    // A row never inserted into the tree is ignored without a message, whereas an unmanaged object
    // is reported.
    QTreeWidgetItem stray(QStringList("stray"));
    {
        StreamCapture cerr(std::cerr);
        window->deleteObject(&stray);
        EXPECT_EQ(cerr.text(), "");
    }
    UnitSquare* stranger = new UnitSquare;
    // The reference is held by the test because the window never takes this object over.
    stranger->ref();
    {
        StreamCapture cerr(std::cerr);
        window->deleteObject(stranger);
        EXPECT_EQ(cerr.text(), "ZovMainWidget::deleteObject: Tree widget item not found.\n");
    }
    stranger->unref();
    EXPECT_EQ(tree()->topLevelItemCount(), 1);
}

TEST_F(ObjectsTest, DeleteSelectedAndDeleteAll)
{
    UnitSquare* a = addSquare("a");
    UnitSquare* b = addSquare("b");
    UnitSquare* c = addSquare("c");
    recordDeletions({{a, "a"}, {b, "b"}, {c, "c"}});
    // Selected rows are deleted in tree order, a then c, and b is left.
    selectOnly({a, c});
    QMetaObject::invokeMethod(window.get(), "deleteSelectedObj");
    EXPECT_THAT(deletions, ElementsAre("2delete a", "deleted a", "2delete c", "deleted c"));
    ASSERT_EQ(tree()->topLevelItemCount(), 1);
    EXPECT_EQ(objectOf(tree()->topLevelItem(0)), b);

    QMetaObject::invokeMethod(window.get(), "deleteAllObj");
    EXPECT_EQ(tree()->topLevelItemCount(), 0);
}

TEST_F(ObjectsTest, VisibilityBoxesAndTheirCommands)
{
    UnitSquare* a = addSquare("a");
    UnitSquare* b = addSquare("b");
    UnitSquare* c = addSquare("c");
    QTreeWidgetItem* itemB = tree()->topLevelItem(1);

    // Unchecking the visibility box removes the object's geometry from traversal, and checking it
    // restores it.
    box(itemB, 1)->setChecked(false);
    EXPECT_FALSE(isDrawn(b));
    box(itemB, 1)->setChecked(true);
    EXPECT_TRUE(isDrawn(b));

    // "&Hide" swaps each selected row.
    box(itemB, 1)->setChecked(false);
    // With b already hidden, Hide turns a off and b back on. c is not selected and stays drawn.
    selectOnly({a, b});
    QMetaObject::invokeMethod(window.get(), "hide");
    EXPECT_FALSE(isDrawn(a));
    EXPECT_TRUE(isDrawn(b));
    EXPECT_TRUE(isDrawn(c));

    QMetaObject::invokeMethod(window.get(), "hideAll");
    EXPECT_FALSE(isDrawn(a) || isDrawn(b) || isDrawn(c));

    // "&Show": the selected become visible, the others hidden without their highlights.
    c->setSelection(PICK_STYLE_VERTEX, c->createSoSelection(PICK_STYLE_VERTEX, {0, 2}));
    // c first gets a vertex selection. Show then hides the unselected c, and no shape kit is left
    // under it.
    QMetaObject::invokeMethod(window.get(), "showSelected");
    EXPECT_TRUE(isDrawn(a));
    EXPECT_TRUE(isDrawn(b));
    EXPECT_FALSE(isDrawn(c));
    SoSearchAction kits;
    kits.setType(SoShapeKit::getClassTypeId());
    kits.apply(c);
    EXPECT_EQ(kits.getPath(), nullptr);
}

TEST_F(ObjectsTest, StyleBoxesShowAndHideTheirStyle)
{
    UnitSquare* square = addSquare("square");
    QTreeWidgetItem* item = tree()->topLevelItem(0);
    // Columns 2, 3 and 4 drive the filled, lines and points styles respectively.
    box(item, 3)->setChecked(true);
    EXPECT_TRUE(square->styleIsVisible(Scenelet::LINES));
    box(item, 2)->setChecked(false);
    EXPECT_FALSE(square->styleIsVisible(Scenelet::FILLED));
    box(item, 4)->setChecked(true);
    EXPECT_TRUE(square->styleIsVisible(Scenelet::POINTS));
}

TEST_F(ObjectsTest, TheColourButtonColoursTheFirstShownStyle)
{
    UnitSquare* square = addSquare("square");
    QTreeWidgetItem* item = tree()->topLevelItem(0);
    // Only lines are shown, so the row colour goes to LINES. Its binding is set to per vertex
    // first, so the test can see it reset to overall.
    box(item, 2)->setChecked(false);
    box(item, 3)->setChecked(true);
    square->getMaterialBinding(Scenelet::LINES)->value = SoMaterialBinding::PER_VERTEX;

    // An invalid QColor is passed first. The checks that follow concern only the valid colour
    // applied after it.
    ZovObjectsTestAccess::rowColor(*window, item, QColor());
    unsigned r = 0, g = 0, b = 0;
    ZovObjectsTestAccess::rowColor(*window, item, QColor(255, 0, 51));
    ASSERT_TRUE(square->getDiffuseColor(Scenelet::LINES, r, g, b));
    EXPECT_EQ(std::make_tuple(r, g, b), std::make_tuple(255u, 0u, 51u));
    EXPECT_EQ(square->getMaterialBinding(Scenelet::LINES)->value.getValue(), SoMaterialBinding::OVERALL);
}

TEST_F(ObjectsTest, ThePropertyDialogEditsEverySelectedObject)
{
    {
        // With nothing selected, the dialog is refused with a warning and is never built.
        StreamCapture cerr(std::cerr);
        QMetaObject::invokeMethod(window.get(), "showPropertyDialog");
        EXPECT_EQ(cerr.text(), "WARNING: showPropertyDialog only for selected objects.\n");
        EXPECT_EQ(ZovObjectsTestAccess::propertyDialog(*window), nullptr);
    }
    UnitSquare* a = addSquare("a");
    Dotted* b = new Dotted;
    window->appendObject(b, "b");
    selectOnly({a, b});

    QMetaObject::invokeMethod(window.get(), "showPropertyDialog");
    QDialog* dialog = ZovObjectsTestAccess::propertyDialog(*window);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "zov - Properties Dialog");
    EXPECT_FALSE(dialog->isModal());

    QLineEdit* name = dialog->findChild<QLineEdit*>();
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), "a");
    // Editing the name field renames every selected row at once, not only the first.
    name->setText("renamed");
    EXPECT_EQ(tree()->topLevelItem(0)->text(0), "renamed");
    EXPECT_EQ(tree()->topLevelItem(1)->text(0), "renamed");

    // The point-size slot sets the size on each style of every selected object, including styles
    // that are not shown.
    QMetaObject::invokeMethod(window.get(), "propDialogPSChanged", Q_ARG(double, 4.5));
    EXPECT_FLOAT_EQ(a->getPointSize(Scenelet::FILLED), 4.5f);
    EXPECT_FLOAT_EQ(a->getPointSize(Scenelet::LINES), 4.5f);
    EXPECT_FLOAT_EQ(b->getPointSize(Scenelet::POINTS), 4.5f);

    // A colour for one style goes to all selected objects, and the dialog's matching button shows
    // it as its background.
    ZovObjectsTestAccess::propertyColor(*window, Scenelet::POINTS, QColor(10, 20, 30));
    unsigned r = 0, g = 0, bl = 0;
    ASSERT_TRUE(b->getDiffuseColor(Scenelet::POINTS, r, g, bl));
    EXPECT_EQ(std::make_tuple(r, g, bl), std::make_tuple(10u, 20u, 30u));
    ASSERT_TRUE(a->getDiffuseColor(Scenelet::POINTS, r, g, bl));
    EXPECT_EQ(std::make_tuple(r, g, bl), std::make_tuple(10u, 20u, 30u));
    QList<QPushButton*> buttons = dialog->findChildren<QPushButton*>();
    EXPECT_TRUE(std::any_of(buttons.begin(), buttons.end(), [](QPushButton* button) {
        return button->styleSheet() == "background-color: rgb(10, 20, 30)";
    }));

    StreamCapture cerr(std::cerr);
    // Style 5 is outside the known styles and is reported on standard error.
    QMetaObject::invokeMethod(window.get(), "propDialogColorClicked", Q_ARG(int, 5));
    EXPECT_EQ(cerr.text(), "ZovMainWidget::propDialogColorClicked: Unknown drawstyle.\n");
}

TEST_F(ObjectsTest, ThePropertyDialogShowsTheFirstSelectedObject)
{
    Dotted* dotted = new Dotted;
    window->appendObject(dotted, "dotted");
    dotted->setDiffuseColor(Scenelet::FILLED, 200, 100, 50);
    dotted->setPointSize(Scenelet::POINTS, 3.0f);
    addSquare("square");
    selectOnly({dotted});

    QMetaObject::invokeMethod(window.get(), "showPropertyDialog");
    QDialog* dialog = ZovObjectsTestAccess::propertyDialog(*window);
    ASSERT_NE(dialog, nullptr);
    QGridLayout* grid = dialog->findChild<QGridLayout*>();
    ASSERT_NE(grid, nullptr);
    // Fetches the widget in a grid cell. The grid is six rows, each a label and an editor.
    auto at = [grid](int row, int column) { return grid->itemAtPosition(row, column)->widget(); };

    // Label text and whether the row can be used; the object has no lines.
    const std::pair<const char*, bool> rows[] = {{"Name:", true},         {"Filled Color:", true},
                                                 {"Lines Color:", false}, {"Points Color:", true},
                                                 {"Point Size:", true},   {"Line Width:", true}};
    for (int row = 0; row < 6; ++row)
    {
        SCOPED_TRACE(row);
        QLabel* label = qobject_cast<QLabel*>(at(row, 0));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), rows[row].first);
        EXPECT_EQ(label->isEnabled(), rows[row].second);
        EXPECT_EQ(at(row, 1)->isEnabled(), rows[row].second);
    }
    // The filled colour button shows the first selected object's diffuse colour, 200, 100, 50.
    EXPECT_EQ(at(1, 1)->styleSheet(), "background-color: rgb(200, 100, 50)");

    QDoubleSpinBox* pointSize = qobject_cast<QDoubleSpinBox*>(at(4, 1));
    QDoubleSpinBox* lineWidth = qobject_cast<QDoubleSpinBox*>(at(5, 1));
    ASSERT_NE(pointSize, nullptr);
    ASSERT_NE(lineWidth, nullptr);
    for (QDoubleSpinBox* size : {pointSize, lineWidth})
    {
        EXPECT_EQ(size->decimals(), 1);
        EXPECT_DOUBLE_EQ(size->minimum(), 0.1);
        EXPECT_DOUBLE_EQ(size->maximum(), 100.0);
        EXPECT_DOUBLE_EQ(size->singleStep(), 0.1);
    }
    // The point-size box shows the 3.0 that was set on the object's POINTS style.
    EXPECT_DOUBLE_EQ(pointSize->value(), 3.0);
}

TEST_F(ObjectsTest, TheColourButtonsOfThePropertyDialogNeedASelection)
{
    addSquare("a");
    // An empty list clears the selection.
    selectOnly({});
    // No selection: no colour dialog is opened and nothing happens.
    QMetaObject::invokeMethod(window.get(), "propDialogColorClicked", Q_ARG(int, 0));
    // Reaching this line is the check, since a colour dialog opened here would block the test.
    SUCCEED();
}
