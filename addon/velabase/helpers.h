#pragma once
// Picking, geometry and view helpers of the current drawing.

#include <string>

#include "addon/velabase/text_param.h"
#include "host/db/geometry.h"
#include "host/db/object_id.h"

namespace vela::ent {

// Asks the user for one entity with the prompt. Non-zero and the entity when one was picked; 0 when
// the pick found nothing or the user cancelled (callers that insist ask again).
int SelectEnt(host::ObjectId& id, const wchar_t* prompt);
int SelectEnt(host::ObjectId& id, const wchar_t* prompt, host::Point3d& pickPoint);

}  // namespace vela::ent

namespace vela::geo {

// Non-zero and the point of the entity nearest `from` (in the XY plane).
int GetClosestPt(host::ObjectId id, const host::Point3d& from, host::Point3d& closest);
// The drawing's text settings (TEXTSIZE, TEXTSTYLE, CLAYER) as a text record.
void InitTextParam(TEXTPARAM& param);
// Between the user coordinate system of the current drawing (UCSORG, UCSXDIR, UCSYDIR) and world
// coordinates.
host::Point3d Ucs2wcs(const host::Point3d& ucs);
host::Point3d Wcs2ucs(const host::Point3d& wcs);

}  // namespace vela::geo

namespace vela::cad {

// Non-zero and the lower-left and upper-right corners, in world coordinates, of the part of the
// drawing the view shows: VIEWCTR, VIEWSIZE (its height) and the screen's aspect (SCREENSIZE when the
// session sets it, else 16:10).
int ScrlbrtPt(host::Point3d& lowerLeft, host::Point3d& upperRight);

}  // namespace vela::cad
