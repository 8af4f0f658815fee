/*
 * Holds the GLSL sources of the renderer's passes as string constants, in pairs of a vertex and a
 * fragment stage. The names and types of a pair's out and in variables must agree, or the program
 * does not link. The depth pair fills the shadow map that the mesh fragment stage later compares
 * against, so it must run first. Apart from the mesh and depth stages, the vertex stages build
 * their corners from gl_VertexID and need no positions from a buffer. Mesh, particle, overlay and
 * layer colours leave premultiplied by alpha, while the background and the anti-aliasing write
 * alpha 1.
 */
#include "engine/render/internal/Shaders.h"

namespace rr::shaders {

// Meshes. Per vertex: 0 position, 1 normal, 2 colour, 3 uv (MeshVertex).
// Per instance: 4-7 model matrix columns, 8-10 normal matrix columns, 11 colour.
const std::string_view kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec2 aUv;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec3 iNormal0;
layout(location = 9) in vec3 iNormal1;
layout(location = 10) in vec3 iNormal2;
layout(location = 11) in vec4 iColour;

uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
uniform float uNormalOffset;

out vec3 vWorld;
out vec3 vNormal;
out vec4 vColour;
out vec2 vUv;
out vec3 vShadow;

void main() {
    vec4 world = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0);
    vec3 normal = normalize(mat3(iNormal0, iNormal1, iNormal2) * aNormal);
    vWorld = world.xyz;
    vNormal = normal;
    vColour = aColour * iColour;
    vUv = aUv;
    // Looking the shadow up a little off the surface keeps lit faces free of
    // self-shadowing speckles without detaching shadows from their casters.
    vShadow = (uShadowMatrix * vec4(world.xyz + normal * uNormalOffset, 1.0)).xyz;
    gl_Position = uViewProjection * world;
}
)";

// Compiled in variants (ShaderWithDefines): CHEAP_SHADOWS, one filtered
// comparison instead of nine, and GLOSSY, the highlight. A software
// rasteriser runs both sides of every branch on its masked lanes, so what a
// uniform would switch off still costs it: compiled out, it costs nothing.
const std::string_view kMeshFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColour;
in vec2 vUv;
in vec3 vShadow;

uniform vec3 uLightDirection; // the way the light travels, unit length
uniform vec3 uLightColour;    // colour times intensity
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uCameraPosition;
uniform float uShadowStrength; // 0 when shadows are off
uniform vec2 uShadowTexel;     // filter step in shadow-map uv
uniform sampler2DShadow uShadowMap;
uniform sampler2D uTexture;
uniform int uTextured;
uniform int uUnlit;
uniform int uReceiveShadows;
uniform int uBlended;
uniform float uGloss;

out vec4 outColour;

// Nine bilinear comparisons a step apart: together a smooth tent over four
// by four steps, soft without the speckle of sparse taps. Cheap shadows take
// the middle one alone, a texel-wide edge for a ninth of the sampling.
float Sunlit(vec3 coord) {
    if (uShadowStrength <= 0.0 || uReceiveShadows == 0 || coord.x <= 0.0 || coord.y <= 0.0 || coord.x >= 1.0 ||
        coord.y >= 1.0) {
        return 1.0;
    }
    // Beyond the far plane is behind every caster: compare as the far plane.
    coord.z = min(coord.z, 1.0);
#ifdef CHEAP_SHADOWS
    return texture(uShadowMap, coord);
#else
    float sum = 0.0;
    for (int y = -1; y <= 1; ++y) {
        for (int x = -1; x <= 1; ++x) {
            sum += texture(uShadowMap, vec3(coord.xy + vec2(x, y) * uShadowTexel, coord.z));
        }
    }
    return sum * (1.0 / 9.0);
#endif
}

void main() {
    vec4 base = vColour;
    if (uTextured != 0) {
        base *= texture(uTexture, vec2(vUv.x, 1.0 - vUv.y));
    }
    // Opaque surfaces are opaque whatever alpha their vertices or texture carry.
    base.a = uBlended != 0 ? base.a : 1.0;
    if (uUnlit != 0) {
        outColour = vec4(base.rgb * base.a, base.a);
        return;
    }
    vec3 normal = normalize(vNormal);
    vec3 toLight = -uLightDirection;
    // Wrapped diffuse: the terminator rolls off gently, as toy-like plastic does.
    float diffuse = clamp((dot(normal, toLight) + 0.2) / 1.2, 0.0, 1.0);
    float sunlit = mix(1.0, Sunlit(vShadow), uShadowStrength);
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, normal.y * 0.5 + 0.5);
    vec3 colour = base.rgb * (ambient + uLightColour * diffuse * sunlit);
#ifdef GLOSSY
    vec3 toEye = normalize(uCameraPosition - vWorld);
    vec3 halfway = normalize(toLight + toEye);
    float highlight = pow(max(dot(normal, halfway), 0.0), 40.0) * uGloss * step(0.0, dot(normal, toLight));
    colour += uLightColour * highlight * sunlit;
#endif
    outColour = vec4(colour * base.a, base.a);
}
)";

// Shadow casters: same inputs as kMeshVertex, depth only.
const std::string_view kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;

uniform mat4 uLightViewProjection;

void main() {
    gl_Position = uLightViewProjection * mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0);
}
)";

// The body is empty because depth is written by the fixed pipeline from gl_Position, and
// ShadowMap's framebuffer has no colour attachment, with its draw buffer set to GL_NONE. With an
// orthographic light projection w stays 1, so clip z of -1, 0 and 1 is stored as 0, 0.5 and 1
// under the default depth range. ShadowMap's WorldToShadow applies the same halving and shift to
// the receivers' z, and the two must stay alike for the comparison to hold. No fragment is
// discarded, so a caster shadows with its whole geometry, whatever alpha its texture or colour
// carries.
const std::string_view kDepthFragment = R"(#version 330 core
void main() {}
)";

// One triangle over the whole view; no inputs.
const std::string_view kBackgroundVertex = R"(#version 330 core
out float vHeight;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vHeight = corner.y;
    gl_Position = vec4(corner * 2.0 - 1.0, 1.0, 1.0);
}
)";

// vHeight is 0 at the bottom of the view and 1 at the top, because the triangle's corners at
// heights 0, 0 and 2 land at clip y -1, -1 and 3, and the part above 1 is cut off. Smoothstep
// flattens the blend at both ends: a height of 0.25 gives 0.15625 of the top colour, 0.5 an even
// half, and 0.75 gives 0.84375. The vertex stage sets z equal to w, the far plane, so a depth test
// must accept equality for this to show against a buffer cleared to 1.
const std::string_view kBackgroundFragment = R"(#version 330 core
in float vHeight;
uniform vec3 uTop;
uniform vec3 uBottom;
out vec4 outColour;
void main() {
    outColour = vec4(mix(uBottom, uTop, smoothstep(0.0, 1.0, vHeight)), 1.0);
}
)";

// Particles: a camera-facing quad per instance. Per instance: 0 centre
// (world) and turn in the view plane (radians), 1 colour, 2 half width and
// half height (world units) and sprite (ParticleSprite's value). The sprite
// drawings are ParticleSprite.cpp's, line for line.
const std::string_view kParticleVertex = R"(#version 330 core
layout(location = 0) in vec4 iCentreRotation;
layout(location = 1) in vec4 iColour;
layout(location = 2) in vec4 iHalfSizeSprite;

uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;

out vec2 vCorner;
out vec4 vColour;
flat out int vSprite;

void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1)) * 2.0 - 1.0;
    vec2 local = corner * iHalfSizeSprite.xy;
    float c = cos(iCentreRotation.w);
    float s = sin(iCentreRotation.w);
    vec2 turned = vec2(c * local.x - s * local.y, s * local.x + c * local.y);
    vec3 world = iCentreRotation.xyz + uCameraRight * turned.x + uCameraUp * turned.y;
    vCorner = corner;
    vColour = iColour;
    vSprite = int(iHalfSizeSprite.z + 0.5);
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// vCorner runs from -1 to 1 across the quad, and each function returns its shape's coverage there,
// 0 to 1. Star folds the angle from the sprite's up into five 72-degree sectors, so its reach
// falls from 0.95 at a point to 0.4 midway between two. Heart is inside where its curve's equation
// is negative. Coin's groove lowers alpha, not brightness: at radius 0.68 it gives 0.7. The branch
// numbers must match the values ParticleRenderer sends, and one without a branch draws as Soft.
// Colour is multiplied by the final alpha, or faded edges would glow when blended.
const std::string_view kParticleFragment = R"(#version 330 core
in vec2 vCorner;
in vec4 vColour;
flat in int vSprite;
out vec4 outColour;

float Soft(vec2 p) {
    return 1.0 - smoothstep(0.45, 1.0, length(p));
}

float Star(vec2 p) {
    float sector = 6.28318530718 / 5.0;
    float angle = atan(p.x, p.y) + 0.5 * sector;
    float fromPoint = abs(angle - sector * floor(angle / sector) - 0.5 * sector) / (0.5 * sector);
    float reach = 0.95 - 0.55 * fromPoint;
    return 1.0 - smoothstep(reach - 0.1, reach, length(p));
}

float Heart(vec2 p) {
    vec2 q = p * 1.25 + vec2(0.0, 0.15);
    float a = q.x * q.x + q.y * q.y - 1.0;
    float inside = a * a * a - q.x * q.x * q.y * q.y * q.y;
    return 1.0 - smoothstep(-0.06, 0.02, inside);
}

float Twinkle(vec2 p) {
    float astroid = sqrt(abs(p.x)) + sqrt(abs(p.y));
    float glint = 1.0 - smoothstep(0.85, 0.97, astroid);
    float glow = 0.6 * (1.0 - smoothstep(0.0, 0.45, length(p)));
    return max(glint, glow);
}

float Bubble(vec2 p) {
    float r = length(p);
    float ring = 1.0 - smoothstep(0.06, 0.14, abs(r - 0.8));
    float fill = r < 0.8 ? 0.2 : 0.0;
    float shine = 1.0 - smoothstep(0.1, 0.2, length(p - vec2(-0.35, 0.35)));
    return max(max(ring, fill), shine);
}

float Square(vec2 p) {
    return 1.0 - smoothstep(0.6, 0.7, max(abs(p.x), abs(p.y)));
}

float Coin(vec2 p) {
    float r = length(p);
    float disc = 1.0 - smoothstep(0.86, 0.96, r);
    float groove = 1.0 - 0.3 * (1.0 - smoothstep(0.04, 0.1, abs(r - 0.68)));
    return disc * groove;
}

void main() {
    float edge;
    if (vSprite == 1) {
        edge = Star(vCorner);
    } else if (vSprite == 2) {
        edge = Heart(vCorner);
    } else if (vSprite == 3) {
        edge = Twinkle(vCorner);
    } else if (vSprite == 4) {
        edge = Bubble(vCorner);
    } else if (vSprite == 5) {
        edge = Square(vCorner);
    } else if (vSprite == 6) {
        edge = Coin(vCorner);
    } else {
        edge = Soft(vCorner);
    }
    float alpha = vColour.a * edge;
    outColour = vec4(vColour.rgb * alpha, alpha);
}
)";

// Overlay quads, one instance each, drawn as a 4-vertex strip. Per instance:
// 0 body min.xy max.xy, 1 colour, 2 outline colour, 3 shadow colour,
// 4 corner radius, outline width, shadow size, textured (0 none, 1 colour,
// 2 coverage), 5 shadow offset.xy and rotation (radians about the body's
// centre), 6 uv at min.xy and at max.xy. A turned quad is drawn upright in
// its own frame (vPixel) and only its corners are turned on screen.
const std::string_view kOverlayVertex = R"(#version 330 core
layout(location = 0) in vec4 iRect;
layout(location = 1) in vec4 iColour;
layout(location = 2) in vec4 iOutlineColour;
layout(location = 3) in vec4 iShadowColour;
layout(location = 4) in vec4 iParams;
layout(location = 5) in vec4 iShadowOffsetRotation;
layout(location = 6) in vec4 iUv;

uniform vec2 uScreenSize;

out vec2 vPixel;
flat out vec4 vRect;
flat out vec4 vColour;
flat out vec4 vOutlineColour;
flat out vec4 vShadowColour;
flat out vec4 vParams;
flat out vec2 vShadowOffset;
flat out vec4 vUv;

void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1));
    // The drawn area: the body, its shadow, and a pixel for the soft edge.
    float grow = iParams.z + 1.0;
    vec2 shadowOffset = iShadowOffsetRotation.xy;
    vec2 lower = min(iRect.xy, iRect.xy + shadowOffset) - grow;
    vec2 upper = max(iRect.zw, iRect.zw + shadowOffset) + grow;
    vPixel = mix(lower, upper, corner);
    vec2 centre = (iRect.xy + iRect.zw) * 0.5;
    float c = cos(iShadowOffsetRotation.z);
    float s = sin(iShadowOffsetRotation.z);
    vec2 away = vPixel - centre;
    vec2 screen = centre + vec2(c * away.x - s * away.y, s * away.x + c * away.y);
    vRect = iRect;
    vColour = iColour;
    vOutlineColour = iOutlineColour;
    vShadowColour = iShadowColour;
    vParams = iParams;
    vShadowOffset = shadowOffset;
    vUv = iUv;
    gl_Position = vec4(screen / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Distances are in pixels, so the body's alpha falls from 1 to 0 between half a pixel inside its
// edge and half a pixel outside. The radius is held to half the shorter side: 50 on a 100 by 20
// quad becomes 10. An outline lies within the body: at width 2 its inner border is half mixed at
// distance -2 and full from -1.5. The uv is clamped because the drawn area reaches past the body.
// Body alpha 0.75 over shadow 0.4 gives 0.75 + 0.1, or 0.85. Size 0 skips the shadow, as
// smoothstep needs unequal edges.
const std::string_view kOverlayFragment = R"(#version 330 core
in vec2 vPixel;
flat in vec4 vRect;
flat in vec4 vColour;
flat in vec4 vOutlineColour;
flat in vec4 vShadowColour;
flat in vec4 vParams;
flat in vec2 vShadowOffset;
flat in vec4 vUv;

uniform sampler2D uTexture;

out vec4 outColour;

// Signed distance to a rounded rectangle: negative inside.
float RoundedBox(vec2 point, vec2 centre, vec2 halfSize, float radius) {
    vec2 q = abs(point - centre) - halfSize + radius;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}

void main() {
    vec2 centre = (vRect.xy + vRect.zw) * 0.5;
    vec2 halfSize = max((vRect.zw - vRect.xy) * 0.5, vec2(0.0));
    float radius = clamp(vParams.x, 0.0, min(halfSize.x, halfSize.y));

    float inside = RoundedBox(vPixel, centre, halfSize, radius);
    vec4 fill = vColour;
    if (vParams.w > 0.5) {
        vec2 span = max(vRect.zw - vRect.xy, vec2(1e-6));
        vec2 uv = mix(vUv.xy, vUv.zw, clamp((vPixel - vRect.xy) / span, 0.0, 1.0));
        vec4 texel = texture(uTexture, uv);
        fill = vParams.w > 1.5 ? vec4(fill.rgb, fill.a * texel.r) : fill * texel;
    }
    if (vParams.y > 0.0) {
        float band = clamp(inside + vParams.y + 0.5, 0.0, 1.0);
        fill = mix(fill, vOutlineColour, band);
    }
    float bodyAlpha = fill.a * clamp(0.5 - inside, 0.0, 1.0);

    float shadowAlpha = 0.0;
    if (vParams.z > 0.0) {
        float away = RoundedBox(vPixel - vShadowOffset, centre, halfSize, radius);
        shadowAlpha = vShadowColour.a * (1.0 - smoothstep(-vParams.z, vParams.z, away));
    }
    // Body over shadow, premultiplied.
    float under = shadowAlpha * (1.0 - bodyAlpha);
    outColour = vec4(fill.rgb * bodyAlpha + vShadowColour.rgb * under, bodyAlpha + under);
}
)";

// The overlay's layer composited over the frame: a rect of pixels per
// instance (0 min.xy max.xy), each pixel the layer's own, premultiplied.
const std::string_view kLayerVertex = R"(#version 330 core
layout(location = 0) in vec4 iRect;
uniform vec2 uScreenSize;
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1));
    gl_Position = vec4(mix(iRect.xy, iRect.zw, corner) / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// texelFetch reads one texel unfiltered, with no uv to round: a fragment centred at (10.5, 20.5)
// truncates to texel (10, 20). That pairs the pixels one to one, so the layer must share the
// frame's origin and scale and cover each rect drawn, since a fetch outside the texture is
// undefined. The vertex stage's rect only picks which pixels are copied; moving it does not move
// the picture. Rects of one draw should not overlap, as premultiplied blending would lay a
// half-transparent pixel down twice and raise its cover from 0.5 to 0.75.
const std::string_view kLayerFragment = R"(#version 330 core
uniform sampler2D uLayer;
out vec4 outColour;
void main() {
    outColour = texelFetch(uLayer, ivec2(gl_FragCoord.xy), 0);
}
)";

// Fast approximate anti-aliasing over the finished 3D image: one full-view
// triangle. Where the luma of the four diagonal neighbours says there is an
// edge, blend along it (two or four taps across the edge's direction), keeping
// the wider blend only while it stays inside the neighbourhood's luma range.
const std::string_view kFxaaVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The blend runs along the edge. With the two lower-y neighbours at luma 0 and the others at 1,
// direction is (2, 0), reduce is 0.0625 and the scaled 32 is clamped to 8 texels, so near averages
// taps 1.33 texels either side and far adds taps 4 texels out. Reduce also keeps the divisor above
// 0. The fractional taps need linear filtering on uScene. An edge counts from a luma range of
// 0.03, or a tenth of the brightest above 0.3: at 0.8 it takes 0.08. Neighbours are clamped
// because texelFetch outside the image is undefined.
const std::string_view kFxaaFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uScene;
uniform vec2 uTexel;
out vec4 outColour;

const vec3 kLuma = vec3(0.299, 0.587, 0.114);
const float kReduceMultiplier = 1.0 / 8.0;
const float kReduceMinimum = 1.0 / 128.0;
const float kSpanMaximum = 8.0;

void main() {
    // Whole-texel reads for the neighbourhood: no filtering to pay for.
    ivec2 pixel = ivec2(gl_FragCoord.xy);
    ivec2 last = textureSize(uScene, 0) - 1;
    vec3 middle = texelFetch(uScene, pixel, 0).rgb;
    float lumaNW = dot(texelFetch(uScene, clamp(pixel + ivec2(-1, -1), ivec2(0), last), 0).rgb, kLuma);
    float lumaNE = dot(texelFetch(uScene, clamp(pixel + ivec2(1, -1), ivec2(0), last), 0).rgb, kLuma);
    float lumaSW = dot(texelFetch(uScene, clamp(pixel + ivec2(-1, 1), ivec2(0), last), 0).rgb, kLuma);
    float lumaSE = dot(texelFetch(uScene, clamp(pixel + ivec2(1, 1), ivec2(0), last), 0).rgb, kLuma);
    float lumaM = dot(middle, kLuma);
    float lumaMin = min(lumaM, min(min(lumaNW, lumaNE), min(lumaSW, lumaSE)));
    float lumaMax = max(lumaM, max(max(lumaNW, lumaNE), max(lumaSW, lumaSE)));
    // Flat areas (most of the picture) keep their pixel: no edge to soften.
    if (lumaMax - lumaMin < max(0.03, lumaMax * 0.1)) {
        outColour = vec4(middle, 1.0);
        return;
    }
    vec2 direction = vec2(-((lumaNW + lumaNE) - (lumaSW + lumaSE)), (lumaNW + lumaSW) - (lumaNE + lumaSE));
    float reduce = max((lumaNW + lumaNE + lumaSW + lumaSE) * 0.25 * kReduceMultiplier, kReduceMinimum);
    float scale = 1.0 / (min(abs(direction.x), abs(direction.y)) + reduce);
    direction = clamp(direction * scale, vec2(-kSpanMaximum), vec2(kSpanMaximum)) * uTexel;
    vec3 near = 0.5 * (texture(uScene, vUv + direction * (1.0 / 3.0 - 0.5)).rgb +
                       texture(uScene, vUv + direction * (2.0 / 3.0 - 0.5)).rgb);
    vec3 far = near * 0.5 + 0.25 * (texture(uScene, vUv - direction * 0.5).rgb +
                                    texture(uScene, vUv + direction * 0.5).rgb);
    float lumaFar = dot(far, kLuma);
    outColour = vec4((lumaFar < lumaMin || lumaFar > lumaMax) ? near : far, 1.0);
}
)";

} // namespace rr::shaders
