/*
 * Tests edit mode and vertex dragging in the main window. Selected objects move under an edit
 * separator whose first child is a transform. The checked transform command swaps that transform
 * for a matching manipulator, and the next selection change folds the edit transform into each
 * object's own transform. DragTest adds vertex drags driven by setting the dragger's translation,
 * and checks the manipulator's scale, refusals with messages, write-back, draggingFinished reports
 * and Cancel. Every test starts from three dots objects, the first shifted to x = 5, with nothing
 * selected.
 */
#include <functional>

#include <QAction>
#include <QActionGroup>
#include <QSignalSpy>
#include <QTreeWidget>

#include <Inventor/SoPath.h>
#include <Inventor/actions/SoGetMatrixAction.h>
#include <Inventor/draggers/SoDragger.h>
#include <Inventor/draggers/SoTransformerDragger.h>
#include <Inventor/manips/SoHandleBoxManip.h>
#include <Inventor/manips/SoTrackballManip.h>
#include <Inventor/manips/SoTransformerManip.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTransform.h>

#include "ShellFixture.h"
#include "ZovNames.h"

namespace
{
// The matrix the transform applies, as Coin computes it.
SbMatrix matrixOf(SoTransform* transform)
{
    SoGetMatrixAction action{SbViewportRegion()};
    action.apply(transform);
    return action.getMatrix();
}

SbVec3f placed(SoTransform* transform, const SbVec3f& point)
{
    SbVec3f result;
    // multVecMatrix treats the point as a position, so the translation applies as well as the
    // rotation.
    matrixOf(transform).multVecMatrix(point, result);
    return result;
}

bool near(const SbVec3f& a, const SbVec3f& b)
{
    // A distance under 1e-4 absorbs the float rounding of composed rotations.
    return (a - b).length() < 1e-4f;
}

// A quarter turn about z, taking (1, 0, 0) to (0, 1, 0).
const SbRotation quarterTurn(SbVec3f(0.0f, 0.0f, 1.0f), float(M_PI / 2));
}

class EditingTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        // Rows follow the order of appending: 0 is first at x = 5, 1 is second, 2 is third.
        ShellFixture::SetUp();
        first = appendDots("first", SbVec3f(5.0f, 0.0f, 0.0f));
        second = appendDots("second");
        third = appendDots("third");
        selectRows({});
    }

    // The edit transform: the first child of the edit separator, the tail of the path.
    SoTransform* editTransform() const
    {
        return static_cast<SoTransform*>(access->editRoot()->getChild(0));
    }
    // findChild returns -1 when the object is not a direct child, so these tell which separator
    // holds the object.
    bool underObjectRoot(Scenelet* object) const { return window->getObjectRoot()->findChild(object) >= 0; }
    bool underEditRoot(Scenelet* object) const { return access->editRoot()->findChild(object) >= 0; }

    void startRotating()
    {
        // Edit mode goes on first because the transform group is disabled outside it, and
        // triggering a disabled action does nothing.
        action("Edit Mode")->setChecked(true);
        action("Rotate")->trigger();
    }

    DragDots* first;
    DragDots* second;
    DragDots* third;
};

TEST_F(EditingTest, EditModeEnablesTheTransformCommandsAndCancel)
{
    QAction* cancel = action("Cancel");
    QActionGroup* transforms = action("Rotate")->actionGroup();
    action("Edit Mode")->setChecked(true);
    EXPECT_TRUE(transforms->isEnabled());
    EXPECT_TRUE(cancel->isEnabled());
    action("Edit Mode")->setChecked(false);
    EXPECT_FALSE(transforms->isEnabled());
    EXPECT_FALSE(cancel->isEnabled());
}

TEST_F(EditingTest, TheCheckedCommandChoosesTheManipulator)
{
    action("Edit Mode")->setChecked(true);
    EXPECT_FALSE(editTransform()->isOfType(SoTransformManip::getClassTypeId())); // none checked yet

    const std::pair<const char*, SoType> kinds[] = {{"Rotate", SoTrackballManip::getClassTypeId()},
                                                    {"Scale", SoHandleBoxManip::getClassTypeId()},
                                                    {"Translate", SoTransformerManip::getClassTypeId()}};
    for (const auto& kind : kinds)
    {
        SCOPED_TRACE(kind.first);
        action(kind.first)->trigger();
        EXPECT_EQ(editTransform()->getTypeId(), kind.second);
        EXPECT_EQ(access->manipulatorPath()->getTail(), editTransform());
        // The path is four nodes long and ends at the edit transform; the nodes before the tail
        // are not checked.
        EXPECT_EQ(access->manipulatorPath()->getLength(), 4);
    }

    // Leaving edit mode puts a plain transform back and keeps what the manipulator did.
    editTransform()->translation = SbVec3f(1.0f, 2.0f, 3.0f);
    action("Edit Mode")->setChecked(false);
    EXPECT_EQ(editTransform()->getTypeId(), SoTransform::getClassTypeId());
    EXPECT_EQ(editTransform()->translation.getValue(), SbVec3f(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(access->manipulatorPath()->getTail(), editTransform());

    // Back in edit mode, the checked command's manipulator returns with the same values.
    action("Edit Mode")->setChecked(true);
    // Translate was the last command triggered, so its transformer manipulator is the one that
    // returns.
    EXPECT_EQ(editTransform()->getTypeId(), SoTransformerManip::getClassTypeId());
    EXPECT_EQ(editTransform()->translation.getValue(), SbVec3f(1.0f, 2.0f, 3.0f));
}

TEST_F(EditingTest, SelectedObjectsMoveUnderTheEditSeparatorWithTheManipulator)
{
    startRotating();
    selectRows({0, 1});
    SoSeparator* editRoot = access->editRoot();
    // The edit separator holds the transform, then the selected objects in row order; the
    // unselected third stays under the object root.
    ASSERT_EQ(editRoot->getNumChildren(), 3);
    EXPECT_EQ(editTransform()->getTypeId(), SoTrackballManip::getClassTypeId());
    EXPECT_EQ(editRoot->getChild(1), first);
    EXPECT_EQ(editRoot->getChild(2), second);
    EXPECT_FALSE(underObjectRoot(first));
    EXPECT_FALSE(underObjectRoot(second));
    EXPECT_TRUE(underObjectRoot(third));
}

TEST_F(EditingTest, TheRotationIsFoldedIntoTheObjectsAtTheNextSelectionChange)
{
    startRotating();
    selectRows({0, 1});
    // The rotation is set straight on the manipulator's field, as a drag would leave it.
    editTransform()->rotation = quarterTurn;
    // first sits at x = 5, so its own transform places (1, 0, 0) at (6, 0, 0).
    const SbVec3f firstPoint = placed(first->getLocalTransform(), SbVec3f(1.0f, 0.0f, 0.0f));

    // Exactly one selectionChanged must come for the new selection; folding must not emit extra
    // ones.
    QSignalSpy selectionChanged(window.get(), SIGNAL(selectionChanged()));
    selectRows({2});
    EXPECT_EQ(selectionChanged.count(), 1);

    EXPECT_TRUE(underObjectRoot(first));
    EXPECT_TRUE(underObjectRoot(second));
    EXPECT_TRUE(underEditRoot(third));
    // Only the transform and the newly selected third remain, and the edit transform is reset to
    // identity while the trackball stays.
    EXPECT_EQ(access->editRoot()->getNumChildren(), 2);
    EXPECT_EQ(editTransform()->getTypeId(), SoTrackballManip::getClassTypeId());
    EXPECT_TRUE(editTransform()->rotation.getValue().equals(SbRotation::identity(), 1e-6f));

    // Where the edit transform put them, the objects' own transforms keep them now.
    SbVec3f expected;
    // A quarter turn takes (6, 0, 0) to (0, 6, 0), where first's own transform must now put the
    // point.
    quarterTurn.multVec(firstPoint, expected);
    EXPECT_TRUE(near(placed(first->getLocalTransform(), SbVec3f(1.0f, 0.0f, 0.0f)), expected));
    EXPECT_TRUE(first->getLocalTransform()->rotation.getValue().equals(quarterTurn, 1e-5f));
    EXPECT_TRUE(second->getLocalTransform()->rotation.getValue().equals(quarterTurn, 1e-5f));
    EXPECT_TRUE(third->getLocalTransform()->rotation.getValue().equals(SbRotation::identity(), 1e-6f));
}

TEST_F(EditingTest, CancelInEditModeRestoresThePlacementAndKeepsTheTrackball)
{
    startRotating();
    selectRows({0, 1});
    editTransform()->rotation = quarterTurn;
    // Cancel resets the edit transform but keeps the trackball and leaves the selection under the
    // edit separator.
    action("Cancel")->trigger();
    EXPECT_EQ(editTransform()->getTypeId(), SoTrackballManip::getClassTypeId());
    EXPECT_TRUE(editTransform()->rotation.getValue().equals(SbRotation::identity(), 1e-6f));
    EXPECT_TRUE(underEditRoot(first));

    // Deselecting folds the reset transform, so first is back at x = 5 with no rotation.
    selectRows({});
    EXPECT_EQ(first->getLocalTransform()->translation.getValue(), SbVec3f(5.0f, 0.0f, 0.0f));
    EXPECT_TRUE(first->getLocalTransform()->rotation.getValue().equals(SbRotation::identity(), 1e-6f));
}

TEST_F(EditingTest, CancelWithoutAManipulatorStillResetsTheEditTransform)
{
    // Edit mode with no transform command checked keeps a plain transform; Cancel must still zero
    // its translation.
    action("Edit Mode")->setChecked(true);
    selectRows({0});
    editTransform()->translation = SbVec3f(0.0f, 3.0f, 0.0f);
    action("Cancel")->trigger();
    EXPECT_EQ(editTransform()->getTypeId(), SoTransform::getClassTypeId());
    EXPECT_EQ(editTransform()->translation.getValue(), SbVec3f(0.0f, 0.0f, 0.0f));
}

TEST_F(EditingTest, LeavingEditModeKeepsTheRotationUntilTheNextSelectionChange)
{
    startRotating();
    selectRows({0});
    editTransform()->rotation = quarterTurn;
    // Leaving edit mode swaps out the manipulator but neither folds the rotation nor moves the
    // object back.
    action("Edit Mode")->setChecked(false);
    EXPECT_TRUE(underEditRoot(first));
    EXPECT_TRUE(editTransform()->rotation.getValue().equals(quarterTurn, 1e-6f));

    selectRows({1});
    // Outside edit mode the selected object stays under the edit separator, without manipulator.
    EXPECT_TRUE(underEditRoot(second));
    EXPECT_EQ(editTransform()->getTypeId(), SoTransform::getClassTypeId());
    EXPECT_TRUE(first->getLocalTransform()->rotation.getValue().equals(quarterTurn, 1e-5f));
}

class DragTest : public EditingTest
{
protected:
    // Stores the vertex selection on the object with the vertex pick style, then starts the drag
    // from it.
    void startDragging(DragDots* object, const std::vector<int>& vertices)
    {
        window->setObjectSelection(object, 0, PICK_STYLE_VERTEX, vertices);
        access->startVertexDragging(object);
    }
    // Moves the running drag as the user would with the manipulator's dragger.
    static void moveDrag(DragDots* object, const SbVec3f& translation)
    {
        SoDragger* dragger = object->dragManipulator()->getDragger();
        static_cast<SoTransformerDragger*>(dragger)->translation = translation;
    }
    // The objects draggingFinished reported while work ran.
    std::vector<Scenelet*> finishedWhile(const std::function<void()>& work)
    {
        std::vector<Scenelet*> finished;
        // The connection is made before work and cut after it, so only reports made during work
        // are collected, in the order they were emitted.
        QMetaObject::Connection connection = QObject::connect(
            window.get(), &ZovMainWidget::draggingFinished, [&finished](Scenelet* object) { finished.push_back(object); });
        work();
        QObject::disconnect(connection);
        return finished;
    }
    // Vertex i is taken to start at (i, 0, 0); for example indices {2, 9} with offset (0, 1, 0)
    // expect writes (2, 1, 0) and (9, 1, 0).
    static std::vector<std::pair<unsigned, SbVec3f>> expectedWrites(const std::vector<unsigned>& indices,
                                                                     const SbVec3f& offset)
    {
        std::vector<std::pair<unsigned, SbVec3f>> writes;
        for (unsigned index : indices)
            writes.emplace_back(index, SbVec3f(float(index), 0.0f, 0.0f) + offset);
        return writes;
    }
};

TEST_F(DragTest, SeveralVerticesAreDraggedTogetherAtScaleOne)
{
    selectRows({1});
    startDragging(second, {2, 9});
    ASSERT_NE(second->dragManipulator(), nullptr);
    EXPECT_TRUE(action("Drag Mode")->isChecked());
    EXPECT_TRUE(action("Cancel")->isEnabled());
    // With two or more vertices the manipulator's scale stays at 1.
    EXPECT_EQ(second->dragManipulator()->scaleFactor.getValue(), SbVec3f(1.0f, 1.0f, 1.0f));
}

TEST_F(DragTest, OneVertexIsDraggedAtTheWorldToScreenScaleOfItsPoint)
{
    selectRows({1});
    startDragging(second, {9});
    ASSERT_NE(second->dragManipulator(), nullptr);
    // A single vertex scales the manipulator to the view's world-to-screen scale at that vertex,
    // (9, 0, 0), for 0.1 of the normalized screen.
    const float expected = window->getViewVolume().getWorldToScreenScale(SbVec3f(9.0f, 0.0f, 0.0f), 0.1f);
    EXPECT_FLOAT_EQ(second->dragManipulator()->scaleFactor.getValue()[0], expected);
}

TEST_F(DragTest, NoSelectedVertexStartsNothing)
{
    selectRows({1});
    // No vertices were stored on the object, so starting a drag does nothing and Drag Mode stays
    // off.
    access->startVertexDragging(second);
    EXPECT_EQ(second->dragManipulator(), nullptr);
    EXPECT_FALSE(action("Drag Mode")->isChecked());
}

TEST_F(DragTest, VerticesOutsideTheCoordinatesOrNoCoordinatesAreRefused)
{
    selectRows({1});
    {
        StreamCapture cerr(std::cerr);
        // The coordinates run from vertex 0 to 9, so 42 here and 10 in the next block are out of
        // range; one such index refuses the whole drag even when the others are valid.
        startDragging(second, {42});
        EXPECT_EQ(cerr.text(),
                  "ZovMainWidget: WARNING -- vertex 42 is outside the drag coordinates; no drag started.\n");
    }
    EXPECT_EQ(second->dragManipulator(), nullptr);
    EXPECT_FALSE(action("Drag Mode")->isChecked());
    {
        StreamCapture cerr(std::cerr);
        startDragging(second, {2, 10});
        EXPECT_EQ(cerr.text(),
                  "ZovMainWidget: WARNING -- vertex 10 is outside the drag coordinates; no drag started.\n");
    }
    EXPECT_EQ(second->dragManipulator(), nullptr);

    // Without drag coordinates the refusal comes with a different message.
    second->forgetDragCoordinates();
    StreamCapture cerr(std::cerr);
    startDragging(second, {3});
    EXPECT_EQ(cerr.text(), "ZovMainWidget: WARNING -- the object has no drag coordinates; no drag started.\n");
    EXPECT_EQ(second->dragManipulator(), nullptr);
    EXPECT_FALSE(action("Drag Mode")->isChecked());
}

TEST_F(DragTest, LeavingDragModeWritesTheDragBackAndReportsEveryObject)
{
    selectRows({1});
    startDragging(second, {2, 9});
    moveDrag(second, SbVec3f(0.0f, 1.0f, 0.0f));

    // Leaving Drag Mode reports all three objects in row order, not only the dragged one, and
    // writes both vertices moved by the dragger's translation.
    const std::vector<Scenelet*> finished = finishedWhile([this] { action("Drag Mode")->setChecked(false); });
    EXPECT_EQ(finished, (std::vector<Scenelet*>{first, second, third}));
    EXPECT_EQ(second->written, expectedWrites({2, 9}, SbVec3f(0.0f, 1.0f, 0.0f)));
    EXPECT_TRUE(first->written.empty());
    EXPECT_EQ(second->dragManipulator(), nullptr);
    EXPECT_FALSE(action("Cancel")->isEnabled());
}

TEST_F(DragTest, CancelInDragModeGoesBackToTheStartAndTheDragGoesOn)
{
    selectRows({1});
    startDragging(second, {2, 9});
    moveDrag(second, SbVec3f(0.0f, 1.0f, 0.0f));
    // Cancel returns the dragger to its start without writing, so leaving the mode afterwards
    // writes the original positions.
    action("Cancel")->trigger();
    ASSERT_NE(second->dragManipulator(), nullptr);
    EXPECT_TRUE(action("Drag Mode")->isChecked());
    EXPECT_TRUE(second->written.empty());

    action("Drag Mode")->setChecked(false);
    EXPECT_EQ(second->written, expectedWrites({2, 9}, SbVec3f(0.0f, 0.0f, 0.0f)));
}

TEST_F(DragTest, ASelectionChangeFinishesRunningDragsWithoutEndingTheMode)
{
    selectRows({1});
    startDragging(second, {4, 5});
    moveDrag(second, SbVec3f(0.0f, 0.0f, 2.0f));
    // A selection change writes the drag back without any draggingFinished report and leaves Drag
    // Mode checked.
    EXPECT_TRUE(finishedWhile([this] { selectRows({0}); }).empty());
    EXPECT_EQ(second->dragManipulator(), nullptr);
    EXPECT_EQ(second->written, expectedWrites({4, 5}, SbVec3f(0.0f, 0.0f, 2.0f)));
    EXPECT_TRUE(action("Drag Mode")->isChecked());
}
