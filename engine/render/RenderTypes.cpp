/*
 * Defines the shared blend pairs; the renderer compares blends by factor values, so equal pairs
 * can share a batch.
 */
#include "engine/render/RenderTypes.h"

namespace engine {

const BlendFunc BlendFunc::ALPHA_PREMULTIPLIED{BLEND_ONE, BLEND_ONE_MINUS_SRC_ALPHA};
const BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED{BLEND_SRC_ALPHA, BLEND_ONE_MINUS_SRC_ALPHA};
const BlendFunc BlendFunc::ADDITIVE{BLEND_SRC_ALPHA, BLEND_ONE};
const BlendFunc BlendFunc::DISABLE{BLEND_ONE, BLEND_ZERO};

}  // namespace engine
