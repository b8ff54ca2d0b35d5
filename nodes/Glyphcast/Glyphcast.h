#ifndef ZOV_GLYPHCAST_H
#define ZOV_GLYPHCAST_H

#include "Scenelet.h"

#include <list>
#include <string>
#include <vector>

class SoScale;
class SoText3;
class SoTranslation;

/// Glyphcast is a render object that shows one line of 3-D text, centred at a
/// position and scaled by a size, in black.
///
/// The text nodes exist from construction; `SetText` changes them in place, so
/// the change shows at once without a rebuild.
///
/// \code
///   auto* label = new Glyphcast;
///   label->SetText(1, 2, 3, 0.5, "ab");                // builds the shape
///   app->appendObject(label);
/// \endcode
class Glyphcast : public Scenelet {
public:
  using inherited = Scenelet;

  Glyphcast();
  /// Own text nodes carrying the other's values; no shape.
  Glyphcast(const Glyphcast& other);
  /// Takes the other's text values; the next `createSoShape` builds the shape anew.
  Glyphcast& operator=(const Glyphcast& other);
  ~Glyphcast() override;

  /// Text centred at (x, y, z), scaled by `size`; makes the `FILLED` colour black,
  /// which builds the shape when there is none. A null text keeps the string.
  void SetText(double x, double y, double z, double size, const char* text);
  /// Only the string (null keeps it), then the same black colour.
  void SetText(const char* text);

  /// \name Scenelet operations
  //@{
  SoSeparator* createSoPickShape(const std::string& pickStyle) override;
  SoShapeKit* createSoSelection(const std::string& pickStyle, const std::list<int>& indices) override;
  void getPickStyles(std::vector<std::string>& names, std::vector<pickStyleT>& kinds) override;
  bool hasStyle(drawStyleT style) override;
  void updateSoShape() override;
  void updateSoAppearance(AppearanceT appearance) override;
  /// Text is not saved: writes nothing and reports success.
  bool saveAs(const char* fileName, saveFormatT format, std::string& error) const override;
  //@}

protected:
  SoSeparator* createShapeSubgraph() override;

private:
  void createNodes();
  void attachNodes();
  void makeBlack();

  SoSeparator* _shapeRoot;
  SoText3* _text;
  SoTranslation* _translation;
  SoScale* _scale;
};

#endif
