#pragma once
// GLSL ES 3.00 bodies of the world's shaders (the version line is added at load).

namespace ts::shaders {

// Lit, fogged, flat-shaded geometry with vertex colours and materials.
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
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColour;
out vec2 vMaterial;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    float sway = aMaterial.z * max(aPosition.y, 0.0) * 0.02;
    world.x += sway * sin(uTime * 1.7 + world.z * 0.21);
    world.z += sway * cos(uTime * 1.3 + world.x * 0.17);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vColour = aColour;
    int lamp = int(aMaterial.w * 255.0 + 0.5);
    float glow = aMaterial.x;
    if (lamp == 1) glow = max(glow, uLamps.x);
    if (lamp == 2) glow = max(glow, uLamps.y);
    if (lamp == 3) glow = max(glow, uLamps.z);
    vMaterial = vec2(glow, aMaterial.y);
    gl_Position = uViewProj * world;
}
)";

inline constexpr const char* kWorldFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColour;
in vec2 vMaterial;
uniform vec3 uEye;
uniform vec3 uSunDirection;
uniform vec3 uSunColour;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uFogColour;
uniform vec3 uSunGlow;
uniform float uFogDensity;
uniform vec4 uTint;
out vec4 fragColour;
void main() {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 albedo = vColour.rgb * uTint.rgb;
    albedo *= albedo;
    float sun = max(dot(n, uSunDirection), 0.0);
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    vec3 toEye = uEye - vWorld;
    float dist = length(toEye);
    vec3 v = toEye / max(dist, 0.001);
    vec3 h = normalize(v + uSunDirection);
    float highlight = pow(max(dot(n, h), 0.0), 40.0) * vMaterial.y * sun;
    float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * 0.12;
    vec3 colour = albedo * (ambient + uSunColour * sun + rim) + uSunColour * highlight * 0.6 +
                  albedo * vMaterial.x * 2.2;
    float fog = 1.0 - exp(-dist * uFogDensity);
    float toward = pow(max(dot(-v, uSunDirection), 0.0), 6.0);
    vec3 fogColour = mix(uFogColour, uSunGlow, toward * 0.5);
    colour = mix(colour, fogColour, fog * (1.0 - vMaterial.x * 0.5));
    fragColour = vec4(sqrt(colour), vColour.a * uTint.a);
}
)";

// The sky: a full-screen triangle behind everything, coloured by direction.
inline constexpr const char* kSkyVertex = R"(
layout(location = 0) in vec3 aPosition;
out vec2 vClip;
void main() {
    vClip = aPosition.xy;
    gl_Position = vec4(aPosition.xy, 0.9999, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(
in vec2 vClip;
uniform mat4 uInverseViewProj;
uniform vec3 uEye;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDirection;
uniform vec3 uSunColour;
uniform vec3 uSunGlow;
uniform vec3 uCloud;
uniform float uCloudCover;
uniform float uTime;
out vec4 fragColour;
float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float noise(vec2 p) {
    vec2 i = floor(p);
    vec2 f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(i), hash(i + vec2(1.0, 0.0)), f.x),
               mix(hash(i + vec2(0.0, 1.0)), hash(i + vec2(1.0, 1.0)), f.x), f.y);
}
void main() {
    vec4 far = uInverseViewProj * vec4(vClip, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uEye);
    float up = dir.y;
    vec3 colour;
    if (up >= 0.0) {
        colour = mix(uHorizon, uZenith, pow(up, 0.55));
        vec2 uv = dir.xz / (up + 0.12) * 0.9 + vec2(uTime * 0.004, uTime * 0.002);
        float c = noise(uv) * 0.6 + noise(uv * 2.3 + 7.0) * 0.3 + noise(uv * 5.1) * 0.1;
        float cloud = smoothstep(1.0 - uCloudCover, 1.05 - uCloudCover * 0.6, c) * smoothstep(0.0, 0.25, up);
        colour = mix(colour, uCloud, cloud * 0.85);
    } else {
        colour = mix(uHorizon, uGround, clamp(-up * 6.0, 0.0, 1.0));
    }
    float s = max(dot(dir, uSunDirection), 0.0);
    colour += uSunGlow * pow(s, 12.0) * 0.35 + uSunColour * smoothstep(0.9993, 0.9997, s);
    fragColour = vec4(colour, 1.0);
}
)";

}  // namespace ts::shaders
