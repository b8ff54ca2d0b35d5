#ifndef UNIT_SQUARE_H
#define UNIT_SQUARE_H

#include <list>
#include <string>
#include <utility>
#include <vector>

#include "Scenelet.h"

// UnitSquare is a render object for the shell's tests: the square (0,0,0) (1,0,0) (1,1,0)
// (0,1,0) as one face, with vertex and face pick shapes and draggable corners. It records
// what the shell asks of it and saves by writing its contents into the file it is given.
class UnitSquare : public Scenelet
{
public:
    typedef std::pair<std::string, std::list<int>> SelectionCall; // pick style, indices

    UnitSquare();

    SoSeparator* createSoPickShape(const std::string& pickStyle) override;
    SoShapeKit* createSoSelection(const std::string& pickStyle, const std::list<int>& indices) override;
    void getPickStyles(std::vector<std::string>& names, std::vector<pickStyleT>& kinds) override;
    bool hasStyle(drawStyleT style) override;
    void updateSoAppearance(AppearanceT) override {}
    bool saveAs(const char* fileName, saveFormatT format, std::string& error) const override;
    void getSaveFormats(std::vector<std::string>& filters, std::vector<saveFormatT>& formats) override;
    void getAllIndices(const std::string& pickStyle, std::list<int>& indices) override;
    void getComplementaryIndices(const std::string& pickStyle, const std::list<int>& selected,
                                 std::list<int>& result) override;

    /// Offered pick styles, in order, with their kinds.
    std::vector<std::pair<std::string, pickStyleT>> pickStyles;
    /// Names the root of every pick shape "Scenelet", as a render object of another kind might.
    bool misnamedPickShape = false;
    std::vector<std::string> saveFilters;
    std::vector<saveFormatT> saveFormats;
    /// When set, saveAs fails with this text.
    std::string saveError;
    std::string contents = "square";

    std::vector<SelectionCall> selectionCalls;
    mutable std::vector<std::pair<std::string, saveFormatT>> saveCalls;

protected:
    SoSeparator* createShapeSubgraph() override;
};

#endif
