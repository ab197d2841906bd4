#pragma once
// Shader sources of the GL backend, in the GLSL that 3.30 and ES 3.00 share; the compile puts the
// context's version line (GlProfile::ShaderPrelude) before each.

namespace Platform::detail {

// Instanced meshes: per-vertex position and normal, per-instance model matrix and colour.
// Normals use M * S^-2 * n, the inverse transpose of a rotation-and-scale matrix, so scaled blocks
// keep true normals without a per-instance normal matrix.
inline constexpr const char* MeshVertexShader = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec4 iColor;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec3 vWorld;
out vec4 vColor;
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  mat3 m = mat3(model);
  vec3 inv = 1.0 / max(vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2])), vec3(1e-12));
  vNormal = m * (aNormal * inv);
  vWorld = world.xyz;
  vColor = iColor;
  gl_Position = uViewProjection * world;
}
)";

// Directional light with a soft wrap, a sky/ground ambient and a faint highlight: enough shape that
// blocks pushed a little forward or back read as depth.
inline constexpr const char* MeshFragmentShader = R"(in vec3 vNormal;
in vec3 vWorld;
in vec4 vColor;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbientColor;
uniform vec3 uCameraPosition;
uniform int uLit;
out vec4 fragColor;
void main() {
  if (uLit == 0) { fragColor = vColor; return; }
  vec3 n = normalize(vNormal);
  vec3 l = normalize(-uLightDirection);
  float diffuse = max(dot(n, l), 0.0);
  float wrap = clamp((dot(n, l) + 0.35) / 1.35, 0.0, 1.0);
  float hemi = 0.5 + 0.5 * n.y;
  vec3 ambient = uAmbientColor * mix(0.75, 1.1, hemi);
  vec3 v = normalize(uCameraPosition - vWorld);
  vec3 h = normalize(l + v);
  float specular = pow(max(dot(n, h), 0.0), 48.0) * 0.22;
  vec3 rgb = vColor.rgb * (ambient + uLightColor * (0.55 * diffuse + 0.25 * wrap)) + uLightColor * specular;
  fragColor = vec4(rgb, vColor.a);
}
)";

// Opaque spheres as camera-facing quads shaded as spheres: four vertices an instance instead of
// hundreds of triangles, which is what a software rasteriser pays for. The quad spans the sphere's
// silhouette in the plane of its centre and takes the depth of the sphere's front, so it is drawn
// over what the sphere would hide. The radius is half the model's largest axis (spheres are drawn
// round). aPosition is the built-in quad's corner, -0.5 to 0.5.
inline constexpr const char* SphereVertexShader = R"(layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec4 iColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
out vec2 vLocal;
flat out vec3 vCenter;
flat out vec3 vRight;
flat out vec3 vUp;
flat out vec3 vToward;
flat out float vRadius;
flat out vec4 vColor;
void main() {
  vec3 center = iModel3.xyz;
  float radius = 0.5 * sqrt(max(dot(iModel0.xyz, iModel0.xyz), max(dot(iModel1.xyz, iModel1.xyz),
                                                                     dot(iModel2.xyz, iModel2.xyz))));
  vec3 toward = uCameraPosition - center;
  float distance = max(length(toward), radius * 1.001 + 1e-6);
  toward /= distance;
  vec3 side = abs(toward.y) < 0.99 ? vec3(0.0, 1.0, 0.0) : vec3(1.0, 0.0, 0.0);
  vec3 right = normalize(cross(toward, side));
  vec3 up = cross(right, toward);
  // The silhouette seen from the camera, in the centre's plane: a little wider than the radius.
  float spread = radius * distance / sqrt(distance * distance - radius * radius);
  vec2 local = aPosition.xy * 2.0;
  vec4 clip = uViewProjection * vec4(center + (right * local.x + up * local.y) * spread, 1.0);
  vec4 front = uViewProjection * vec4(center + toward * radius, 1.0);
  clip.z = front.z / front.w * clip.w;
  vLocal = local;
  vCenter = center;
  vRight = right;
  vUp = up;
  vToward = toward;
  vRadius = radius;
  vColor = iColor;
  gl_Position = clip;
}
)";

// The mesh fragment shader's light on the sphere's normal at the pixel. With multisampling the edge
// is antialiased through alpha-to-coverage (uCoverage 1); without, pixels outside are dropped.
inline constexpr const char* SphereFragmentShader = R"(in vec2 vLocal;
flat in vec3 vCenter;
flat in vec3 vRight;
flat in vec3 vUp;
flat in vec3 vToward;
flat in float vRadius;
flat in vec4 vColor;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbientColor;
uniform vec3 uCameraPosition;
uniform int uLit;
uniform int uCoverage;
out vec4 fragColor;
void main() {
  float r2 = dot(vLocal, vLocal);
  float coverage = 1.0;
  if (uCoverage == 1) {
    float r = sqrt(r2);
    coverage = clamp((1.0 - r) / max(fwidth(r), 1e-5) + 0.5, 0.0, 1.0);
    if (coverage <= 0.0) discard;
  } else if (r2 > 1.0) {
    discard;
  }
  if (uLit == 0) { fragColor = vec4(vColor.rgb, coverage); return; }
  vec3 n = normalize(vRight * vLocal.x + vUp * vLocal.y + vToward * sqrt(max(1.0 - r2, 0.0)));
  vec3 world = vCenter + n * vRadius;
  vec3 l = normalize(-uLightDirection);
  float diffuse = max(dot(n, l), 0.0);
  float wrap = clamp((dot(n, l) + 0.35) / 1.35, 0.0, 1.0);
  float hemi = 0.5 + 0.5 * n.y;
  vec3 ambient = uAmbientColor * mix(0.75, 1.1, hemi);
  vec3 v = normalize(uCameraPosition - world);
  vec3 h = normalize(l + v);
  float specular = pow(max(dot(n, h), 0.0), 48.0) * 0.22;
  vec3 rgb = vColor.rgb * (ambient + uLightColor * (0.55 * diffuse + 0.25 * wrap)) + uLightColor * specular;
  fragColor = vec4(rgb, coverage);
}
)";

inline constexpr const char* SpriteVertexShader = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec2 aHalfSize;
layout(location = 5) in vec4 aParams;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
flat out vec2 vHalfSize;
flat out vec4 vParams;
void main() {
  vUv = aUv;
  vColor = aColor;
  vLocal = aLocal;
  vHalfSize = aHalfSize;
  vParams = aParams;
  gl_Position = uProjection * vec4(aPosition, 1.0);
}
)";

// Sprite modes: 0 texture, 1 signed-distance text with optional outline, 2 rounded rectangle,
// 3 texture clipped to a rounded rectangle. Shapes are antialiased over one screen pixel.
inline constexpr const char* SpriteFragmentShader = R"(in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
flat in vec2 vHalfSize;
flat in vec4 vParams;
uniform sampler2D uTexture;
out vec4 fragColor;
float RoundedRectAlpha() {
  float radius = min(vParams.y, min(vHalfSize.x, vHalfSize.y));
  vec2 q = abs(vLocal) - vHalfSize + vec2(radius);
  float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
  float aa = max(fwidth(d), 1e-5) * 0.75 + vParams.z;
  return 1.0 - smoothstep(-aa, aa * 0.25, d);
}
void main() {
  int mode = int(vParams.x + 0.5);
  vec4 c;
  if (mode == 1) {
    float d = texture(uTexture, vUv).r;
    float w = max(fwidth(d) * 0.7, 1e-3);
    float fill = smoothstep(0.5 - w, 0.5 + w, d);
    float outline = vParams.w;
    if (outline > 0.0) {
      float edge = smoothstep(0.5 - outline - w, 0.5 - outline + w, d);
      vec3 ink = vColor.rgb * 0.18;
      c = vec4(mix(ink, vColor.rgb, fill), vColor.a * max(fill, edge * 0.85));
    } else {
      c = vec4(vColor.rgb, vColor.a * fill);
    }
  } else if (mode == 2) {
    c = vec4(vColor.rgb, vColor.a * RoundedRectAlpha());
  } else if (mode == 3) {
    c = texture(uTexture, vUv) * vColor;
    c.a *= RoundedRectAlpha();
  } else {
    c = texture(uTexture, vUv) * vColor;
  }
  if (c.a <= 0.002) discard;
  fragColor = c;
}
)";

}  // namespace Platform::detail
