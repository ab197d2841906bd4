// Serves the built web game from one folder on 127.0.0.1 only (this machine), with the types a
// browser needs to stream WebAssembly.
// Usage: node scripts/web/serve.mjs FOLDER [PORT]   (PORT 0: any free port; the address is printed)
import { createReadStream, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, normalize, resolve, sep } from 'node:path';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
};

export function serve(folder, port = 0) {
  const root = resolve(folder);
  const server = createServer((request, response) => {
    let path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    if (path.endsWith('/')) path += 'index.html';
    // Only files inside the folder: a path that climbs out of it is not found.
    const file = normalize(join(root, path));
    let size = -1;
    if (file.startsWith(root + sep)) {
      try {
        const info = statSync(file);
        if (info.isFile()) size = info.size;
      } catch {
        size = -1;
      }
    }
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      response.writeHead(405).end();
    } else if (size < 0) {
      response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
    } else {
      response.writeHead(200, {
        'Content-Type': types[extname(file)] || 'application/octet-stream',
        'Content-Length': size,
        'Cache-Control': 'no-cache',
      });
      if (request.method === 'HEAD') response.end();
      else createReadStream(file).pipe(response);
    }
  });
  return new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(port, '127.0.0.1', () => done(server));
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [folder, port] = process.argv.slice(2);
  if (!folder) {
    console.error('usage: node scripts/web/serve.mjs FOLDER [PORT]');
    process.exit(2);
  }
  serve(folder, Number(port ?? 8080)).then(
    (server) => {
      console.log(`Zentrovan is served at http://127.0.0.1:${server.address().port}/ (Ctrl+C stops it)`);
    },
    (error) => {
      console.error(`web: cannot serve on port ${port}: ${error.message}`);
      process.exit(1);
    },
  );
}
