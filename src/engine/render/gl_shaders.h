/*
 * Supplies the GLSL text for drawing lit meshes, the shadow map, sky, lines, rain and UI, and for
 * putting the off-screen scene on the window. Each vertex source pairs with a fragment source
 * through outputs and inputs that must agree in name and type. Mesh data arrives in fixed
 * attribute slots, 0 to 3 per vertex and 4 to 8 per instance, shared by the lit and shadow
 * programs; sky, rain and the window pass build their vertices from gl_VertexID alone. Depth drawn
 * with the shadow pair is what the lit fragment source later compares against, so that pass has to
 * come before the surfaces that read it.
 */
#pragma once
// GLSL sources of the renderer's programs (private to this folder). The lit program is built
// in variants: each feature a surface or frame does not use is compiled out (a software
// rasterizer pays for every instruction of every pixel), chosen by these defines:
//   SHADOW_TAPS n (0: no shadow lookups), POINT_LIGHTS, FOG, UNLIT, MAIN_TEXTURE, DECAL, GLOSS
// Plain lit surfaces (no texture, decal, gloss or point light) are lit per vertex, all but the
// shadow: our meshes are low-poly with flat faces, where that is exact, and it leaves the pixel
// a shadow lookup, a multiply-add and the fog.
namespace ks::shaders {

// Has to follow the feature defines it tests, and both have to come after the #version line that
// opens each lit source. Both stages need the same defines, since VERTEX_LIGHT adds vAmbient and
// vSun to the interface between them. FOG and SHADOW_TAPS do not affect the choice.
inline constexpr const char* kLitCommon = R"(
#if !defined(UNLIT) && !defined(MAIN_TEXTURE) && !defined(DECAL) && !defined(GLOSS) && !defined(POINT_LIGHTS)
#define VERTEX_LIGHT
#endif
)";

// Dividing the normal by the squared column lengths and then applying the matrix leaves a net
// division by the scale. With scale (2, 1, 1), normal (1, 1, 0) becomes (0.25, 1, 0), then (0.5,
// 1, 0) before normalizing; the 1e-8 floor avoids dividing by zero on a flattened axis. The shadow
// lookup point is pushed out along the normal while the drawn position stays put, which keeps a
// surface from shadowing itself. Ambient runs from uAmbientGround at n.y = -1 to uAmbientSky at
// n.y = 1.
inline constexpr const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec4 iTint;
uniform mat4 uViewProj;
uniform mat4 uShadowMatrix;
uniform float uShadowNormalOffset;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;
out vec3 vShadow;  // the sun's view is orthographic: no divide by w
#ifdef VERTEX_LIGHT
uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
out vec4 vAmbient;  // base colour × ambient + emission; alpha
out vec3 vSun;      // base colour × sunlight on this face, before the shadow
#endif
void main() {
  mat4 m = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = m * vec4(aPosition, 1.0);
  // Inverse-transpose of a rotation and scale without shear, without inverting.
  vec3 s2 = vec3(dot(m[0].xyz, m[0].xyz), dot(m[1].xyz, m[1].xyz), dot(m[2].xyz, m[2].xyz));
  vec3 n = normalize(mat3(m) * (aNormal / max(s2, vec3(1e-8))));
  vNormal = n;
  vWorld = world.xyz;
  vColor = aColor * iTint;
  vUv = aUv;
#if SHADOW_TAPS > 0
  vShadow = (uShadowMatrix * vec4(world.xyz + n * uShadowNormalOffset, 1.0)).xyz;
#else
  vShadow = vec3(0.0);
#endif
#ifdef VERTEX_LIGHT
  vec4 base = uColor * vColor;
  vAmbient = vec4(base.rgb * mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5) + uEmission, base.a);
  vSun = base.rgb * uSunColor * max(dot(n, uSunDir), 0.0);
#endif
  gl_Position = uViewProj * world;
}
)";

// SunShadow averages a centred grid: 3 taps a side read offsets -1, 0 and 1, nine in all. Points
// outside the map count as lit, and the shadow reaches full strength a twelfth of the map in from
// its edge. Surfaces turned from the sun skip the lookups. A point light's w is its reach: at half
// of it, fade is 0.5 and the light a quarter. uPointCount must not exceed the 16 array slots. With
// VERTEX_LIGHT emission is already in vAmbient, and base carries only alpha. Fog comes last so
// that it covers highlights and emission too.
inline constexpr const char* kLitFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
in vec3 vShadow;
#ifdef VERTEX_LIGHT
in vec4 vAmbient;
in vec3 vSun;
#endif
uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uGloss;
uniform sampler2D uMainTex;
uniform sampler2D uDecal;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform vec3 uEye;
uniform int uPointCount;
uniform vec4 uPointPosition[16];
uniform vec3 uPointColor[16];
out vec4 fragColor;

float SunShadow() {
#if SHADOW_TAPS > 0
  vec3 p = vShadow;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float sum = 0.0;
  const float half_ = float(SHADOW_TAPS - 1) * 0.5;
  for (int i = 0; i < SHADOW_TAPS; ++i)
    for (int j = 0; j < SHADOW_TAPS; ++j)
      sum += texture(uShadowMap, vec3(p.xy + (vec2(i, j) - half_) * uShadowTexel, p.z - 0.0004));
  float lit = sum / float(SHADOW_TAPS * SHADOW_TAPS);
  // Fade out towards the edge of the shadowed area instead of stopping on a line.
  vec2 edge = min(p.xy, 1.0 - p.xy);
  return mix(1.0, lit, clamp(min(edge.x, edge.y) * 12.0, 0.0, 1.0));
#else
  return 1.0;
#endif
}

void main() {
#ifdef VERTEX_LIGHT
  vec3 color = vAmbient.rgb;
  if (max(vSun.r, max(vSun.g, vSun.b)) > 0.0) color += vSun * SunShadow();
  vec4 base = vec4(0.0, 0.0, 0.0, vAmbient.a);
#else
  vec4 base = uColor * vColor;
#ifdef MAIN_TEXTURE
  base *= texture(uMainTex, vUv);
#endif
#ifdef DECAL
  vec4 d = texture(uDecal, vUv);
  base.rgb = mix(base.rgb, d.rgb, d.a);
#endif
  vec3 color = base.rgb;
#ifndef UNLIT
  vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
  float ndl = max(dot(n, uSunDir), 0.0);
  float shadow = ndl > 0.0 ? SunShadow() : 1.0;
  vec3 light = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5) + uSunColor * ndl * shadow;
#ifdef POINT_LIGHTS
  for (int i = 0; i < uPointCount; ++i) {
    vec3 l = uPointPosition[i].xyz - vWorld;
    float d = length(l);
    float fade = clamp(1.0 - d / uPointPosition[i].w, 0.0, 1.0);
    light += uPointColor[i] * fade * fade * max(dot(n, l / max(d, 1e-4)), 0.0);
  }
#endif
  color = base.rgb * light;
#ifdef GLOSS
  vec3 h = normalize(uSunDir + normalize(uEye - vWorld));
  color += uSunColor * shadow * uGloss * pow(max(dot(n, h), 0.0), 8.0 + 120.0 * uGloss);
#endif
#endif
  color += uEmission;
#endif
#ifdef FOG
  float f = clamp((length(uEye - vWorld) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-3), 0.0, 1.0);
  color = mix(color, uFogColor, f);
#endif
  fragColor = vec4(color, base.a);
}
)";

// Reads the matrix from the same instance slots as the lit program, so the vertex arrays built by
// Upload serve both; normal, colour, uv and tint are ignored.
inline constexpr const char* kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0); }
)";

// Empty because depth is written without it. No texture is read, so transparent texels still cast
// a shadow.
inline constexpr const char* kShadowFragment = R"(#version 330 core
void main() {}
)";

// Vertices 0, 1 and 2 land on (-1, -1), (3, -1) and (-1, 3), one triangle covering the screen. Its
// depth equals a buffer cleared to 1, so a GL_LESS test would reject it there.
inline constexpr const char* kSkyVertex = R"(#version 330 core
uniform mat4 uInverseViewProj;
out vec3 vDir;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  // From the near to the far plane through this corner. Across the screen both ends move on
  // planes, so the difference interpolates linearly and each pixel only normalizes it.
  vec4 a = uInverseViewProj * vec4(p, -1.0, 1.0);
  vec4 b = uInverseViewProj * vec4(p, 1.0, 1.0);
  vDir = b.xyz / b.w - a.xyz / a.w;
  gl_Position = vec4(p, 1.0, 1.0);  // on the far plane
}
)";

// Below the horizon the ground colour is reached at dir.y = -0.2 and is half mixed in at -0.05. A
// uSunCos of 1 or more leaves out the sun; otherwise it is the cosine of the disc's angular
// radius, softened by a narrow band, with a wide glow around it. The max keeps pow from a negative
// base.
inline constexpr const char* kSkyFragment = R"(#version 330 core
in vec3 vDir;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform float uSunCos;
out vec4 fragColor;
void main() {
  vec3 dir = normalize(vDir);
  vec3 c = dir.y >= 0.0 ? mix(uHorizon, uZenith, pow(dir.y, 0.55))
                        : mix(uHorizon, uGround, sqrt(min(-dir.y * 5.0, 1.0)));
  if (uSunCos < 1.0) {
    float s = dot(dir, uSunDir);
    c += uSunColor * (smoothstep(uSunCos - 0.00015, uSunCos + 0.00015, s) + 0.2 * pow(max(s, 0.0), 48.0));
  }
  fragColor = vec4(c, 1.0);
}
)";

// Positions are already in world space, so there is no model matrix. Slots 0, 2 and 3 carry what
// they do in the lit program; 1, the normal, is unused.
inline constexpr const char* kLineVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
uniform mat4 uViewProj;
out vec4 vColor;
out vec2 vUv;
out vec3 vWorld;
void main() {
  vColor = aColor;
  vUv = aUv;
  vWorld = aPosition;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// The glow fades across the width: v = 0.5 keeps full alpha, 0.25 keeps a quarter, and the edges
// at 0 and 1 vanish. Fog stops at 70 percent, so distant lines keep some of their own colour.
inline constexpr const char* kLineFragment = R"(#version 330 core
in vec4 vColor;
in vec2 vUv;
in vec3 vWorld;
uniform sampler2D uImage;
uniform bool uGlow;
uniform bool uFog;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform vec3 uEye;
out vec4 fragColor;
void main() {
  vec4 c = vColor * texture(uImage, vUv);
  if (uGlow) {
    float t = 1.0 - abs(vUv.y * 2.0 - 1.0);
    c.a *= t * t;
  }
  if (uFog) {
    float f = clamp((length(uEye - vWorld) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-3), 0.0, 1.0);
    c.rgb = mix(c.rgb, uFogColor, f * 0.7);
  }
  fragColor = c;
}
)";

// Vertices 2k and 2k+1 share the drop number k and so form one line segment. GLSL's mod is never
// negative for a positive divisor, which makes the wrap work on both sides: with radius 20, eye x
// 100 and home 5, mod(-75, 40) is 5 and the drop lands at 85, two whole squares from home. Height
// follows the eye, from half of uHeight above to half below. The tail trails upwind and fades to
// zero alpha.
inline constexpr const char* kRainVertex = R"(#version 330 core
uniform mat4 uViewProj;
uniform vec3 uEye;
uniform float uTime;
uniform float uRadius;
uniform float uHeight;
uniform float uSpeed;
uniform float uLength;
uniform vec3 uWind;
out float vAlpha;
float Hash(float n) { return fract(sin(n) * 43758.5453); }
void main() {
  float f = float(gl_VertexID / 2);
  bool tail = (gl_VertexID % 2) == 1;
  // Each drop has a fixed place in a square around the eye that wraps as the eye moves, so the
  // rain stays put in the world while the car drives through it.
  vec2 home = (vec2(Hash(f * 1.37 + 0.1), Hash(f * 7.13 + 0.7)) * 2.0 - 1.0) * uRadius + uWind.xz * uTime;
  vec2 xz = uEye.xz + mod(home - uEye.xz + uRadius, 2.0 * uRadius) - uRadius;
  float fall = mod(Hash(f * 3.31 + 0.3) * uHeight + uTime * uSpeed, uHeight);
  vec3 p = vec3(xz.x, uEye.y + uHeight * 0.5 - fall, xz.y);
  vec3 velocity = normalize(vec3(uWind.x, -uSpeed, uWind.z));
  if (tail) p -= velocity * uLength;
  vAlpha = tail ? 0.0 : 1.0;
  gl_Position = uViewProj * vec4(p, 1.0);
}
)";

// The fade along the streak is in alpha alone, so it needs blending to show.
inline constexpr const char* kRainFragment = R"(#version 330 core
in float vAlpha;
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = vec4(uColor.rgb, uColor.a * vAlpha); }
)";

// Positions are in the units of uScreen with the origin at the top left and y downwards: on 800 by
// 600, (200, 150) becomes (-0.5, 0.5). Depth is constant, so it cannot order overlapping elements.
inline constexpr const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
uniform bool uFlipV;  // render targets keep their bottom row first
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = uFlipV ? vec2(aUv.x, 1.0 - aUv.y) : aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// A texel of all ones leaves the vertex colour as it is, so plain fills and tinted images can
// share this program.
inline constexpr const char* kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uImage;
out vec4 fragColor;
void main() { fragColor = texture(uImage, vUv) * vColor; }
)";

// The scene drawn off-screen (smaller than the window, or to be smoothed) onto the window: one
// triangle over the whole window.
inline constexpr const char* kPostVertex = R"(#version 330 core
out vec2 vUv;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vUv = p * 0.5 + 0.5;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Stretched as it is, filtered linearly.
inline constexpr const char* kUpscaleFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uScene;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uScene, vUv).rgb, 1.0); }
)";

// Edge smoothing after the scene: where the brightness of the four diagonal neighbours shows an
// edge, blend along it (across the edge's gradient, turned a quarter), up to 8 texels each way.
// Four of those reads sit between texels so the filter averages four at once; flat areas stop
// after five reads, which is most of the picture.
inline constexpr const char* kEdgeSmoothFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uScene;
uniform vec2 uTexel;  // one texel of the scene
out vec4 fragColor;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
  vec3 m = texture(uScene, vUv).rgb;
  float nw = Luma(texture(uScene, vUv + vec2(-0.5, 0.5) * uTexel).rgb);
  float ne = Luma(texture(uScene, vUv + vec2(0.5, 0.5) * uTexel).rgb);
  float sw = Luma(texture(uScene, vUv + vec2(-0.5, -0.5) * uTexel).rgb);
  float se = Luma(texture(uScene, vUv + vec2(0.5, -0.5) * uTexel).rgb);
  float lm = Luma(m);
  float lo = min(lm, min(min(nw, ne), min(sw, se)));
  float hi = max(lm, max(max(nw, ne), max(sw, se)));
  if (hi - lo < max(0.04, hi * 0.125)) {
    fragColor = vec4(m, 1.0);
    return;
  }
  vec2 dir = vec2(-((nw + ne) - (sw + se)), (nw + sw) - (ne + se));
  float reduce = max((nw + ne + sw + se) * (0.25 / 8.0), 1.0 / 128.0);
  dir = clamp(dir / (min(abs(dir.x), abs(dir.y)) + reduce), vec2(-8.0), vec2(8.0)) * uTexel;
  vec3 a = 0.5 * (texture(uScene, vUv - dir / 6.0).rgb + texture(uScene, vUv + dir / 6.0).rgb);
  vec3 b = 0.5 * a + 0.25 * (texture(uScene, vUv - dir * 0.5).rgb + texture(uScene, vUv + dir * 0.5).rgb);
  // Reaching past the edge picks up a third colour: then keep to the nearer pair.
  float lb = Luma(b);
  fragColor = vec4(lb < lo || lb > hi ? a : b, 1.0);
}
)";

}  // namespace ks::shaders
