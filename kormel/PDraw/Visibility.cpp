// The visibility check: whether a world point or line is hidden, as seen from the eye, by the
// boxes of the drawing objects. The automatic dimensioning uses it to keep its lines visible.
#include "PDraw.h"
#include "PDraw/Draw-private.h"

namespace {

bool TakesPartInVisibility(int type) {
  return type == DROBJ_CUBE || type == DROBJ_ROUNDEDCUBE || type == DROBJ_RECTCONNECTION || type == DROBJ_BOX;
}

}  // namespace

int PDraw::DimFindObjIndexWithHPart(Pvector<long, 32>* list, int part) {
  if (!list) return -1;
  for (int k = 0; k < list->Count(); ++k)
    if (GetIntAtt((*list)[k], DRATT_OWNER) == part) return k;
  return -1;
}

int PDraw::InitVisibilityCheck(int partA, int partB) {
  visibilityModel.Clear();
  Pvector<long, 32> handles;
  GetObjList(handles);
  // The parents of the objects that show the two parts are left out: the parts' own boxes must
  // not hide what is measured on them.
  long excluded[2] = {0, 0};
  const int parts[2] = {partA, partB};
  for (int k = 0; k < 2; ++k) {
    if (parts[k] == 0) continue;
    int index = DimFindObjIndexWithHPart(&handles, parts[k]);
    if (index >= 0) excluded[k] = GetIntAtt(handles[index], DRATT_PARENT);
  }
  for (int k = 0; k < handles.Count(); ++k) {
    const long h = handles[k];
    if (h == 0 || h == excluded[0] || h == excluded[1]) continue;
    if (!TakesPartInVisibility(GetIntAtt(h, DRATT_OBJTYPE))) continue;
    double m[4][4], size[3];
    if (!GetCSAtt(h, DRATT_CS, m) || !GetPointAtt(h, DRATT_GEOMETRY, size)) continue;
    Cgm_coordsystem cs(m);
    if (const long parent = GetIntAtt(h, DRATT_PARENT)) {
      double pm[4][4];
      if (GetCSAtt(parent, DRATT_CS, pm)) cs = Cgm_coordsystem(pm) * cs;
    }
    const Cgm_point origin = cs.Origin();
    const Cgm_vector x = cs.X(), z = cs.Z();
    gm_box(&visibilityModel, &origin, &x, &z, size[0], size[1], size[2], 1, 0);
  }
  return 0;
}

int PDraw::ReleaseVisibilityCheck() {
  visibilityModel.Clear();
  return 0;
}

int PDraw::GetWCSPointVisibility(const double p[3]) { return GetWCSLineVisibility(p, p); }

int PDraw::GetWCSLineVisibility(const double a[3], const double b[3]) {
  Cgm_model line;
  gm_line(&line, 1, reinterpret_cast<const gm_point*>(a), reinterpret_cast<const gm_point*>(b));
  gm_hideoptions options{98, 32, 1.0, 10.0};
  gm_hidecontext* context = gm_edgepic_hide_init(&line, &view.eyeInfo, &options);
  if (!context) return -1;
  Cgm_model shadow;
  gm_model_create_shadow(&visibilityModel, &view.eyeInfo, &shadow, 256);
  gm_edgepic_hide_init_shadow(&shadow, &view.eyeInfo);
  const int state = gm_edgepic_hide_cmp(context, &shadow);
  Cgm_model result;
  gm_edgepic_hide_get_result(context, &result);
  return state;
}
