#pragma once
// GLSL ES 3.00 bodies of the world's shaders (the version line is added at load).

namespace ts::shaders {

// Lit, fogged, flat-shaded geometry with vertex colours and materials. Each
// face takes the light of its last vertex (flat), so a quad needs only four
// vertices. Faces are flat, so the light from the sun and the sky is the same
// over a face and is worked out once per face in the vertex shader, with the
// highlight and rim light for that corner's view. The fog is worked out per
// vertex too and interpolated: over faces of a few metres the fog's curve is
// all but straight. Meshes with large faces (water, roads, mountains) are
// drawn with kWorldFragmentPixelFog, which fogs each pixel by its own
// distance: a large face passing under the eye is far nearer than its corners.
inline constexpr const char* kWorldVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec4 aMaterial;
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform vec4 uLamps;
uniform float uTime;
uniform vec3 uEye;
uniform vec3 uSunDirection;
uniform vec3 uSunColour;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uFogColour;
uniform vec3 uSunGlow;
uniform float uFogDensity;
uniform vec4 uTint;
out vec3 vWorld;
out vec4 vFog;
flat out vec4 vLit;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    float sway = aMaterial.z * max(aPosition.y, 0.0) * 0.02;
    world.x += sway * sin(uTime * 1.7 + world.z * 0.21);
    world.z += sway * cos(uTime * 1.3 + world.x * 0.17);
    vWorld = world.xyz;
    int lamp = int(aMaterial.w * 255.0 + 0.5);
    float glow = aMaterial.x;
    if (lamp == 1) glow = max(glow, uLamps.x);
    if (lamp == 2) glow = max(glow, uLamps.y);
    if (lamp == 3) glow = max(glow, uLamps.z);
    vec3 n = normalize(uNormalMatrix * aNormal);
    vec3 toEye = uEye - world.xyz;
    float dist = length(toEye);
    vec3 v = toEye / max(dist, 0.001);
    vec3 albedo = aColour.rgb * uTint.rgb;
    albedo *= albedo;
    float sun = max(dot(n, uSunDirection), 0.0);
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    vec3 h = normalize(v + uSunDirection);
    float nh = max(dot(n, h), 0.0);
    float nh8 = nh * nh;
    nh8 *= nh8;
    nh8 *= nh8;
    float nh32 = nh8 * nh8;
    nh32 *= nh32;
    float highlight = nh32 * nh8 * aMaterial.y * sun;
    float edge = 1.0 - max(dot(n, v), 0.0);
    float rim = edge * edge * edge * 0.12;
    vLit.rgb = albedo * (ambient + uSunColour * sun + rim) + uSunColour * highlight * 0.6 + albedo * glow * 2.2;
    vLit.a = glow;
    float toward = max(dot(v, -uSunDirection), 0.0);
    toward = toward * toward * toward;
    toward *= toward;
    vFog = vec4(mix(uFogColour, uSunGlow, toward * 0.5), 1.0 - exp2(-dist * uFogDensity * 1.442695));
    gl_Position = uViewProj * world;
}
)";

inline constexpr const char* kWorldFragment = R"(
in vec4 vFog;
flat in vec4 vLit;
uniform vec4 uTint;
out vec4 fragColour;
void main() {
    vec3 colour = mix(vLit.rgb, vFog.rgb, vFog.a * (1.0 - vLit.a * 0.5));
    fragColour = vec4(sqrt(colour), uTint.a);
}
)";

inline constexpr const char* kWorldFragmentPixelFog = R"(
in vec3 vWorld;
flat in vec4 vLit;
uniform vec3 uEye;
uniform vec3 uSunDirection;
uniform vec3 uFogColour;
uniform vec3 uSunGlow;
uniform float uFogDensity;
uniform vec4 uTint;
out vec4 fragColour;
void main() {
    vec3 toEye = uEye - vWorld;
    float dist = length(toEye);
    float fog = 1.0 - exp2(-dist * uFogDensity * 1.442695);
    float toward = max(dot(toEye, -uSunDirection) / max(dist, 0.001), 0.0);
    toward = toward * toward * toward;
    toward *= toward;
    vec3 fogColour = mix(uFogColour, uSunGlow, toward * 0.5);
    vec3 colour = mix(vLit.rgb, fogColour, fog * (1.0 - vLit.a * 0.5));
    fragColour = vec4(sqrt(colour), uTint.a);
}
)";

// Fire and smoke: soft particles whose colour and opacity are interpolated
// from the centre to the rim, fogged like the world.
inline constexpr const char* kParticleVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec4 aMaterial;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec4 vColour;
flat out float vGlow;
void main() {
    vWorld = aPosition;
    vColour = aColour;
    vGlow = aMaterial.x;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kParticleFragment = R"(
in vec3 vWorld;
in vec4 vColour;
flat in float vGlow;
uniform vec3 uEye;
uniform vec3 uFogColour;
uniform float uFogDensity;
out vec4 fragColour;
void main() {
    float dist = length(uEye - vWorld);
    float fog = (1.0 - exp2(-dist * uFogDensity * 1.442695)) * (1.0 - vGlow * 0.6);
    vec3 fogColour = sqrt(uFogColour);
    fragColour = vec4(mix(vColour.rgb, fogColour, fog), vColour.a);
}
)";

// The sky: a full-screen triangle behind everything, coloured by direction.
// The view ray to the far plane is affine in the screen position (the
// inverse projection's w is the same at every point of the far plane), so
// it is worked out at the corners and interpolated, not per pixel.
inline constexpr const char* kSkyVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uInverseViewProj;
uniform vec3 uEye;
out vec3 vRay;
void main() {
    vec4 far = uInverseViewProj * vec4(aPosition.xy, 1.0, 1.0);
    vRay = far.xyz / far.w - uEye;
    gl_Position = vec4(aPosition.xy, 0.9999, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(
in vec3 vRay;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDirection;
uniform vec3 uSunColour;
uniform vec3 uSunGlow;
uniform vec3 uCloud;
uniform float uCloudCover;
uniform float uTime;
uniform sampler2D uClouds;
out vec4 fragColour;
void main() {
    vec3 dir = normalize(vRay);
    float up = max(dir.y, 0.0);
    // Zenith to horizon, then the haze below the horizon.
    vec3 colour = mix(uHorizon, uZenith, sqrt(up) * (1.06 - 0.06 * up));
    colour = mix(colour, uGround, clamp(-dir.y * 6.0, 0.0, 1.0));
    // Clouds on a plane above: the baked noise, moving slowly.
    vec2 uv = dir.xz / (up + 0.12) * 0.9 + vec2(uTime * 0.004, uTime * 0.002);
    float c = texture(uClouds, uv * 0.125).r;
    float cloud = smoothstep(1.0 - uCloudCover, 1.05 - uCloudCover * 0.6, c) * smoothstep(0.0, 0.25, up);
    colour = mix(colour, uCloud, cloud * 0.85);
    float s = max(dot(dir, uSunDirection), 0.0);
    float s4 = s * s;
    s4 *= s4;
    colour += uSunGlow * (s4 * s4 * s4) * 0.35 + uSunColour * smoothstep(0.9993, 0.9997, s);
    fragColour = vec4(colour, 1.0);
}
)";

}  // namespace ts::shaders
