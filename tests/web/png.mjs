// Reads the PNG screenshots Chromium takes (8-bit RGB or RGBA, not interlaced) into pixels, and
// tells how varied a picture is, so that a test can tell a drawn scene from a blank canvas.
import { inflateSync } from "node:zlib";

const kSignature = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);

function paeth(left, up, upLeft) {
  const p = left + up - upLeft;
  const toLeft = Math.abs(p - left);
  const toUp = Math.abs(p - up);
  const toUpLeft = Math.abs(p - upLeft);
  if (toLeft <= toUp && toLeft <= toUpLeft) return left;
  return toUp <= toUpLeft ? up : upLeft;
}

/// { width, height, channels, pixels } with pixels row by row, `channels` bytes each.
export function decodePng(buffer) {
  if (!buffer.subarray(0, 8).equals(kSignature)) throw new Error("not a PNG");
  let width = 0;
  let height = 0;
  let channels = 0;
  const data = [];
  for (let at = 8; at < buffer.length; ) {
    const length = buffer.readUInt32BE(at);
    const type = buffer.toString("latin1", at + 4, at + 8);
    const body = buffer.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const [depth, colourType, , , interlace] = body.subarray(8, 13);
      channels = { 2: 3, 6: 4 }[colourType];
      if (depth !== 8 || !channels || interlace !== 0) {
        throw new Error(`unsupported PNG: depth ${depth}, colour type ${colourType}`);
      }
    } else if (type === "IDAT") {
      data.push(body);
    } else if (type === "IEND") {
      break;
    }
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const out = y * stride;
    for (let x = 0; x < stride; ++x) {
      const left = x >= channels ? pixels[out + x - channels] : 0;
      const up = y > 0 ? pixels[out - stride + x] : 0;
      const upLeft = x >= channels && y > 0 ? pixels[out - stride + x - channels] : 0;
      const predicted = [0, left, up, (left + up) >> 1, paeth(left, up, upLeft)][filter];
      if (predicted === undefined) throw new Error(`bad PNG filter ${filter}`);
      pixels[out + x] = (line[x] + predicted) & 0xff;
    }
  }
  return { width, height, channels, pixels };
}

/// How many different colours the picture holds, the share of its pixels that the commonest
/// colour covers, and the share that are (near) black, the look of a canvas nothing was drawn on.
export function colourFigures(buffer) {
  const { width, height, channels, pixels } = decodePng(buffer);
  const colours = new Map();
  let dark = 0;
  for (let at = 0; at < pixels.length; at += channels) {
    const r = pixels[at];
    const g = pixels[at + 1];
    const b = pixels[at + 2];
    const colour = (r << 16) | (g << 8) | b;
    colours.set(colour, (colours.get(colour) ?? 0) + 1);
    if (r < 16 && g < 16 && b < 16) ++dark;
  }
  const pixelCount = width * height;
  return {
    width,
    height,
    colours: colours.size,
    commonestShare: Math.max(...colours.values()) / pixelCount,
    darkShare: dark / pixelCount,
  };
}
