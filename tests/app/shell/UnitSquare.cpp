/*
 * Implements a test render object whose geometry is one unit square in the z = 0 plane and whose
 * other behaviour is set through its public fields: which pick styles it offers, whether
 * pick-shape roots get a misleading name, what text a save fails with, and what a save writes. The
 * display shape and each pick shape build their own coordinate nodes from the shared corner table,
 * and only the display shape's coordinates are passed to setDragVertexCoord3. createSoSelection
 * and saveAs log their arguments so tests can check what the shell asked for.
 */
#include "UnitSquare.h"

#include <algorithm>
#include <fstream>

#include <Inventor/nodekits/SoShapeKit.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoPointSet.h>
#include <Inventor/nodes/SoSeparator.h>

#include "ZovNames.h"

namespace
{
// Corners run counterclockwise seen from +z, and row i is vertex index i in the vertex pick style.
const float CORNERS[4][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};

SoCoordinate3* corners()
{
    SoCoordinate3* coords = new SoCoordinate3;
    coords->point.setValues(0, 4, CORNERS);
    return coords;
}

SoIndexedFaceSet* face()
{
    // -1 closes the polygon. The four indices visit the corners in table order, so the single face
    // covers the whole square.
    static const int32_t indices[] = {0, 1, 2, 3, -1};
    SoIndexedFaceSet* faces = new SoIndexedFaceSet;
    faces->coordIndex.setValues(0, 5, indices);
    return faces;
}
}

UnitSquare::UnitSquare()
    : pickStyles{{PICK_STYLE_VERTEX, POINT_PICK}, {PICK_STYLE_FACE, FACE_PICK}}
{
}

SoSeparator* UnitSquare::createShapeSubgraph()
{
    SoSeparator* shape = new SoSeparator;
    SoCoordinate3* coords = corners();
    shape->addChild(coords);
    shape->addChild(face());
    // Only the display subgraph's coordinate node is registered here; pick shapes get separate
    // nodes from corners().
    setDragVertexCoord3(coords);
    return shape;
}

SoSeparator* UnitSquare::createSoPickShape(const std::string& pickStyle)
{
    // Any style name other than these two yields no pick shape, even one that a test has added to
    // pickStyles.
    if (pickStyle != PICK_STYLE_VERTEX && pickStyle != PICK_STYLE_FACE)
        return nullptr;
    SoSeparator* shape = new SoSeparator;
    shape->addChild(corners());
    if (pickStyle == PICK_STYLE_VERTEX)
        shape->addChild(new SoPointSet);
    else
        shape->addChild(face());
    if (misnamedPickShape)
        shape->setName("Scenelet");
    return shape;
}

SoShapeKit* UnitSquare::createSoSelection(const std::string& pickStyle, const std::list<int>& indices)
{
    // The call is only logged; the returned kit is empty whatever indices were passed.
    selectionCalls.emplace_back(pickStyle, indices);
    return new SoShapeKit;
}

void UnitSquare::getPickStyles(std::vector<std::string>& names, std::vector<pickStyleT>& kinds)
{
    for (const auto& style : pickStyles)
    {
        names.push_back(style.first);
        kinds.push_back(style.second);
    }
}

bool UnitSquare::hasStyle(drawStyleT style)
{
    return style == FILLED || style == LINES || style == POINTS;
}

bool UnitSquare::saveAs(const char* fileName, saveFormatT format, std::string& error) const
{
    saveCalls.emplace_back(fileName, format);
    // A non-empty saveError takes precedence: the file is never opened, so it is neither created
    // nor truncated.
    if (!saveError.empty())
    {
        error = saveError;
        return false;
    }
    std::ofstream file(fileName);
    file << contents;
    // The result reflects the stream state after writing. An unopenable path returns false without
    // touching error.
    return static_cast<bool>(file);
}

void UnitSquare::getSaveFormats(std::vector<std::string>& filters, std::vector<saveFormatT>& formats)
{
    filters = saveFilters;
    formats = saveFormats;
}

void UnitSquare::getAllIndices(const std::string& pickStyle, std::list<int>& indices)
{
    // The vertex style yields indices 0 to 3, the face style only 0, and any other style none.
    const int count = pickStyle == PICK_STYLE_VERTEX ? 4 : pickStyle == PICK_STYLE_FACE ? 1 : 0;
    for (int i = 0; i < count; ++i)
        indices.push_back(i);
}

void UnitSquare::getComplementaryIndices(const std::string& pickStyle, const std::list<int>& selected,
                                         std::list<int>& result)
{
    // Example: vertex style with selected {1, 3} appends {0, 2}. Selected indices outside the
    // style's range are ignored, and result is appended to, never cleared.
    std::list<int> all;
    getAllIndices(pickStyle, all);
    for (int index : all)
        if (std::find(selected.begin(), selected.end(), index) == selected.end())
            result.push_back(index);
}
