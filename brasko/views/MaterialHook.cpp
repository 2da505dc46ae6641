// The OpenGL pen hook of the model drawing: one grey front-face material for every pen, solid
// lines one pixel wide, and a colour per pen id (light grey rules, mid grey obstacles, split
// lines and the faces of solids, dark red for what is selected, black for the rest).
#include "views/BLDrawHooks.h"

#include <GL/gl.h>

namespace {

struct GLColour {
  GLubyte r, g, b;
};

GLColour PenColour(int penId) {
  switch (penId) {
    // The face pen of the model's solids: with colour material on (the drawing object's
    // OpenGL state) the colour is the faces' material, so it is the material's grey; black
    // would leave every lit face black.
    case 0: return {128, 128, 128};
    case 3: return {200, 200, 200};
    case 4:
    case 8: return {128, 128, 128};
    case 5:
    case 7:
    case 10:
    case 12: return {192, 0, 0};
    default: return {0, 0, 0};
  }
}

}  // namespace

int BL_CreateGLPen(PDraw& draw, int penId) {
  // Without a rendering context there is nothing to set the state on.
  if (!draw.glContext) return 0;
  static const GLfloat kGrey[4] = {0.5f, 0.5f, 0.5f, 1.0f};
  static const GLfloat kNoEmission[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, kGrey);
  glMaterialfv(GL_FRONT, GL_SPECULAR, kGrey);
  glMaterialf(GL_FRONT, GL_SHININESS, 50.0f);
  glMaterialfv(GL_FRONT, GL_EMISSION, kNoEmission);
  glDisable(GL_LINE_STIPPLE);
  glLineWidth(1.0f);
  const GLColour c = PenColour(penId);
  glColor3ub(c.r, c.g, c.b);
  return 0;
}
