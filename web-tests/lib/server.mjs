// A static file server for the built page, on Node's own modules only. It
// hands out a file's precompressed form (file.br, file.gz beside it) when
// the browser accepts that encoding, as a production server would.
//
// As a program (scripts/web.sh serve): node server.mjs DIR [HOST] [PORT]
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
};

const kEncodings = [['br', '.br'], ['gzip', '.gz']];

// The file to send for `file` and the encoding it is in ('' for none).
function pickEncoding(file, accepted) {
  const wanted = (accepted || '').split(',').map((part) => part.trim().split(';')[0]);
  for (const [encoding, suffix] of kEncodings)
    if (wanted.includes(encoding) && fs.existsSync(file + suffix)) return [file + suffix, encoding];
  return [file, ''];
}

// A slow network, shared by all requests: each response waits `latencyMs`,
// then its bytes go out at `bytesPerSecond` in all (chunks of 16 KiB queued
// one after the other).
class SlowLink {
  constructor({ latencyMs, bytesPerSecond }) {
    this.latencyMs = latencyMs;
    this.bytesPerSecond = bytesPerSecond;
    this.freeAt = 0;
  }

  async send(response, bytes) {
    await new Promise((done) => setTimeout(done, this.latencyMs));
    for (let at = 0; at < bytes.length; at += 16384) {
      const chunk = bytes.subarray(at, at + 16384);
      const start = Math.max(Date.now(), this.freeAt);
      this.freeAt = start + (chunk.length / this.bytesPerSecond) * 1000;
      await new Promise((done) => setTimeout(done, this.freeAt - Date.now()));
      response.write(chunk);
    }
    response.end();
  }
}

// Serves `root` on `host`:`port` (0: a free one); resolves to {url, close()}.
// `log` (optional) gets one line per request, `counted` (optional) the path and
// the body's size in bytes as sent; `slow` ({latencyMs, bytesPerSecond})
// makes the network slow.
export function serve(root, { host = '127.0.0.1', port = 0, log, counted, slow } = {}) {
  const base = path.resolve(root);
  const link = slow ? new SlowLink(slow) : null;
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    const file = path.join(base, name.endsWith('/') ? name + 'index.html' : name);
    if (!file.startsWith(base + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    const [sent, encoding] = pickEncoding(file, request.headers['accept-encoding']);
    fs.readFile(sent, (error, bytes) => {
      log?.(`${request.method} ${request.url} ${error ? 404 : 200}${encoding ? ' ' + encoding : ''}`);
      if (error) {
        response.writeHead(404).end();
        return;
      }
      const headers = {
        'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-store',
        'Vary': 'Accept-Encoding',
      };
      if (encoding) headers['Content-Encoding'] = encoding;
      headers['Content-Length'] = bytes.length;
      counted?.(name, bytes.length);
      response.writeHead(200, headers);
      if (link) link.send(response, bytes);
      else response.end(bytes);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => {
      resolve({
        url: `http://${host}:${server.address().port}/`,
        close: () => new Promise((done) => {
          server.closeAllConnections?.();
          server.close(done);
        }),
      });
    });
  });
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [dir, host = '127.0.0.1', port = '8000'] = process.argv.slice(2);
  if (!dir) {
    console.error('server.mjs: usage: node server.mjs DIR [HOST] [PORT]');
    process.exit(2);
  }
  const { url } = await serve(dir, { host, port: Number(port) });
  console.log(`serving ${dir} on ${url} (Ctrl+C stops)`);
}
