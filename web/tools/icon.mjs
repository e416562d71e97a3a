// The page's icon, drawn here rather than shipped: a track running to the
// horizon under an evening sky, with the light of a train coming, on the
// game's dark blue. Full-bleed (the launcher rounds or masks the corners), so
// the same picture serves as a "maskable" icon; what matters sits inside the
// middle 80 %.
import zlib from 'node:zlib';

const kBackground = [0x1b, 0x24, 0x30];
const kSkyTop = [0x2a, 0x3a, 0x55];
const kSkyLow = [0xe0, 0x8a, 0x3c];
const kGround = [0x24, 0x33, 0x2a];
const kRail = [0xd8, 0xdc, 0xe0];
const kSleeper = [0x6b, 0x4a, 0x2f];
const kLight = [0xf0, 0xb4, 0x29];

function mix(a, b, t) {
  return a.map((v, i) => v + (b[i] - v) * t);
}

// The colour at (u, v), both 0..1 from the top-left.
function shade(u, v) {
  const horizon = 0.52;
  let colour;
  if (v < horizon) {
    colour = mix(kSkyTop, kSkyLow, Math.pow(v / horizon, 1.6));
  } else {
    // Ground, darker towards the viewer.
    colour = mix(kGround, kBackground, (v - horizon) / (1 - horizon));
    // Two rails from the bottom corners to a point on the horizon.
    const depth = (v - horizon) / (1 - horizon);  // 0 at the horizon, 1 at the bottom
    const half = 0.05 + 0.30 * depth;              // half the gauge here
    const width = 0.006 + 0.03 * depth;            // a rail's width here
    const dx = Math.abs(u - 0.5);
    // Sleepers: evenly spaced in the distance along the track.
    const along = 1 / Math.max(depth, 1e-3);
    if (dx < half * 1.25 && Math.sin(along * 9) > 0.55) colour = kSleeper;
    if (Math.abs(dx - half) < width) colour = kRail;
  }
  // The train's headlight on the horizon, with a glow.
  const r = Math.hypot(u - 0.5, v - 0.47);
  if (r < 0.075) colour = kLight;
  else colour = mix(colour, kLight, Math.max(0, 0.5 - r * 2.2));
  return colour;
}

const kCrcTable = (() => {
  const table = new Uint32Array(256);
  for (let n = 0; n < 256; n++) {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    table[n] = c >>> 0;
  }
  return table;
})();

function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = kCrcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, body) {
  const out = Buffer.alloc(12 + body.length);
  out.writeUInt32BE(body.length, 0);
  out.write(type, 4, 'latin1');
  body.copy(out, 8);
  out.writeUInt32BE(crc32(out.subarray(4, 8 + body.length)), 8 + body.length);
  return out;
}

// The icon as an RGB PNG of size x size pixels (4 x 4 samples a pixel).
export function iconPng(size) {
  const kSamples = 4;
  const rows = Buffer.alloc((size * 3 + 1) * size);
  for (let y = 0; y < size; y++) {
    rows[y * (size * 3 + 1)] = 0;  // no row filter
    for (let x = 0; x < size; x++) {
      const sum = [0, 0, 0];
      for (let sy = 0; sy < kSamples; sy++) for (let sx = 0; sx < kSamples; sx++) {
        const c = shade((x + (sx + 0.5) / kSamples) / size, (y + (sy + 0.5) / kSamples) / size);
        for (let i = 0; i < 3; i++) sum[i] += c[i];
      }
      for (let i = 0; i < 3; i++)
        rows[y * (size * 3 + 1) + 1 + x * 3 + i] = Math.round(sum[i] / (kSamples * kSamples));
    }
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header[8] = 8;  // bits a channel
  header[9] = 2;  // RGB
  return Buffer.concat([
    Buffer.from('89504e470d0a1a0a', 'hex'),
    chunk('IHDR', header),
    chunk('IDAT', zlib.deflateSync(rows, { level: 9 })),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}
