// Reads the PNG files Chromium's screenshots are (8-bit RGB or RGBA, not
// interlaced) and measures how much a picture shows.
import zlib from 'node:zlib';

// {width, height, channels, pixels} with the rows unfiltered.
export function decodePng(bytes) {
  const signature = '89504e470d0a1a0a';
  if (bytes.subarray(0, 8).toString('hex') !== signature) throw new Error('not a PNG file');
  let offset = 8;
  let header = null;
  const data = [];
  while (offset < bytes.length) {
    const length = bytes.readUInt32BE(offset);
    const type = bytes.toString('latin1', offset + 4, offset + 8);
    const body = bytes.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      header = {
        width: body.readUInt32BE(0),
        height: body.readUInt32BE(4),
        depth: body[8],
        colour: body[9],
        interlace: body[12],
      };
    } else if (type === 'IDAT') {
      data.push(body);
    } else if (type === 'IEND') {
      break;
    }
    offset += 12 + length;
  }
  if (!header) throw new Error('PNG without a header');
  const channels = { 2: 3, 6: 4 }[header.colour];
  if (header.depth !== 8 || !channels || header.interlace !== 0)
    throw new Error(`PNG kind not read here (depth ${header.depth}, colour ${header.colour})`);
  const raw = zlib.inflateSync(Buffer.concat(data));
  const { width, height } = header;
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const out = pixels.subarray(y * stride, (y + 1) * stride);
    const above = y > 0 ? pixels.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? out[i - channels] : 0;
      const b = above[i];
      const c = i >= channels ? above[i - channels] : 0;
      let value = line[i];
      if (filter === 1) value += a;
      else if (filter === 2) value += b;
      else if (filter === 3) value += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c;
        const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        value += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      } else if (filter !== 0) throw new Error(`PNG row filter ${filter}`);
      out[i] = value & 255;
    }
  }
  return { width, height, channels, pixels };
}

// How much the picture shows, in the whole of it or in a part (fractions of
// its size, {x0, y0, x1, y1} from the top-left): distinct colours (at 4 bits
// a channel) and the standard deviation of the brightness, 0..255.
export function pictureStats(png, part = { x0: 0, y0: 0, x1: 1, y1: 1 }) {
  const colours = new Set();
  let sum = 0, squares = 0, count = 0;
  const xs = [Math.floor(part.x0 * png.width), Math.ceil(part.x1 * png.width)];
  const ys = [Math.floor(part.y0 * png.height), Math.ceil(part.y1 * png.height)];
  for (let y = ys[0]; y < ys[1]; y++) for (let x = xs[0]; x < xs[1]; x++) {
    count++;
    const p = (y * png.width + x) * png.channels;
    const r = png.pixels[p], g = png.pixels[p + 1], b = png.pixels[p + 2];
    colours.add(((r >> 4) << 8) | ((g >> 4) << 4) | (b >> 4));
    const light = 0.299 * r + 0.587 * g + 0.114 * b;
    sum += light;
    squares += light * light;
  }
  if (count === 0) return { colours: 0, brightnessSpread: 0 };
  const mean = sum / count;
  return { colours: colours.size, brightnessSpread: Math.sqrt(Math.max(0, squares / count - mean * mean)) };
}
