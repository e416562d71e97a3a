// Writes the served page into a folder of its own, holding nothing else:
//
//   node make_page.mjs BUILD_DIR SOURCE_DIR OUT_DIR
//
// BUILD_DIR holds the linked page (index.html, index.js, index.wasm,
// index.data), SOURCE_DIR is web/ (the manifest and the service worker's
// source). OUT_DIR is emptied first, then gets those files, the icons (drawn
// by icon.mjs), the service worker (sw.js, its cache named after a hash of
// every other served file, so each build caches anew and an update replaces
// the old files whole) and, beside each file, its brotli (.br) and gzip (.gz)
// forms for servers that hand out precompressed files.
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

import { iconPng } from './icon.mjs';

const [buildDir, sourceDir, outDir] = process.argv.slice(2);
if (!buildDir || !sourceDir || !outDir) {
  console.error('make_page.mjs: usage: node make_page.mjs BUILD_DIR SOURCE_DIR OUT_DIR');
  process.exit(2);
}

const kLinked = ['index.html', 'index.js', 'index.wasm', 'index.data'];
const kIconSizes = [192, 512];

const files = new Map();  // served name -> bytes
for (const name of kLinked) {
  const file = path.join(buildDir, name);
  if (!fs.existsSync(file)) {
    console.error(`make_page.mjs: ${file}: missing (link the page first)`);
    process.exit(1);
  }
  files.set(name, fs.readFileSync(file));
}
files.set('manifest.webmanifest', fs.readFileSync(path.join(sourceDir, 'manifest.webmanifest')));
for (const size of kIconSizes) files.set(`icon-${size}.png`, iconPng(size));

const hash = crypto.createHash('sha256');
for (const [name, bytes] of [...files].sort(([a], [b]) => a.localeCompare(b))) {
  hash.update(name + '\0');
  hash.update(bytes);
}
const version = hash.digest('hex').slice(0, 16);
const worker = fs.readFileSync(path.join(sourceDir, 'sw.js'), 'utf8')
  .replace("'@VERSION@'", JSON.stringify(version))
  .replace("'@FILES@'", JSON.stringify([...files].map(([name, bytes]) =>
    [name === 'index.html' ? './' : name, bytes.length])));
files.set('sw.js', Buffer.from(worker));

fs.rmSync(outDir, { recursive: true, force: true });
fs.mkdirSync(outDir, { recursive: true });
for (const [name, bytes] of files) {
  fs.writeFileSync(path.join(outDir, name), bytes);
  if (name.endsWith('.png')) continue;  // already compressed
  fs.writeFileSync(path.join(outDir, name + '.gz'), zlib.gzipSync(bytes, { level: 9 }));
  fs.writeFileSync(path.join(outDir, name + '.br'), zlib.brotliCompressSync(bytes, {
    params: {
      [zlib.constants.BROTLI_PARAM_QUALITY]: 11,
      [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
    },
  }));
}
console.log(`make_page.mjs: the page (version ${version}) is in ${outDir}`);
