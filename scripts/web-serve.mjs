#!/usr/bin/env node
// Serves the web build (build/web) on 127.0.0.1 with what the game's page needs from a server:
// cross-origin isolation (the game's threads use shared memory, which browsers give only to an
// isolated page), the WebAssembly MIME type (so that the browser compiles while it downloads)
// and revalidation on every load (so that a rebuilt game is never mixed with a cached part of
// the previous one). Node's own modules only.
//
//   node scripts/web-serve.mjs [DIR] [--port N] [--mount /PREFIX=DIR]...
//
// --port 0 picks a free port. A mount serves another folder under a prefix (the browser tests
// serve their automation scripts so). Prints "serving DIR at http://127.0.0.1:PORT/".
import { createReadStream } from "node:fs";
import { stat } from "node:fs/promises";
import { createServer } from "node:http";
import path from "node:path";
import { fileURLToPath } from "node:url";

const kTypes = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".json": "application/json; charset=utf-8",
  ".txt": "text/plain; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".png": "image/png",
  ".svg": "image/svg+xml",
  ".ico": "image/x-icon",
  ".webmanifest": "application/manifest+json",
};

// The headers every answer carries, errors included: an isolated page refuses any resource
// that lacks them.
const kIsolation = {
  "Cross-Origin-Opener-Policy": "same-origin",
  "Cross-Origin-Embedder-Policy": "require-corp",
  "Cross-Origin-Resource-Policy": "same-origin",
  "X-Content-Type-Options": "nosniff",
};

/// The file a request path names under one of the mounts, or null when it names none (or
/// climbs out of its folder).
function resolve(mounts, urlPath) {
  let decoded;
  try {
    decoded = decodeURIComponent(urlPath);
  } catch {
    return null;
  }
  if (decoded.includes("\0")) return null;
  for (const { prefix, dir } of mounts) {
    if (!decoded.startsWith(prefix)) continue;
    let rest = decoded.slice(prefix.length);
    if (rest === "" || rest.endsWith("/")) rest += "index.html";
    const file = path.resolve(dir, "." + path.posix.normalize("/" + rest));
    if (file !== dir && !file.startsWith(dir + path.sep)) return null;
    return file;
  }
  return null;
}

async function answer(mounts, request, response) {
  const send = (status, headers, body) => {
    response.writeHead(status, { ...kIsolation, ...headers });
    response.end(body);
  };
  if (request.method !== "GET" && request.method !== "HEAD") {
    return send(405, { Allow: "GET, HEAD", "Content-Type": "text/plain" }, "method not allowed\n");
  }
  const urlPath = new URL(request.url, "http://127.0.0.1").pathname;
  const file = resolve(mounts, urlPath);
  let info = null;
  if (file) info = await stat(file).catch(() => null);
  if (info?.isDirectory()) {
    return send(301, { Location: urlPath.replace(/\/?$/, "/") });
  }
  if (!info?.isFile()) return send(404, { "Content-Type": "text/plain" }, "not found\n");

  // A file's size and time tell whether it changed since the browser last fetched it.
  const etag = `"${info.size.toString(16)}-${Math.floor(info.mtimeMs).toString(16)}"`;
  const headers = {
    "Content-Type": kTypes[path.extname(file).toLowerCase()] ?? "application/octet-stream",
    "Cache-Control": "no-cache",
    ETag: etag,
    "Last-Modified": info.mtime.toUTCString(),
  };
  if (request.headers["if-none-match"] === etag) return send(304, headers);
  headers["Content-Length"] = info.size;
  response.writeHead(200, { ...kIsolation, ...headers });
  if (request.method === "HEAD") return response.end();
  createReadStream(file)
    .on("error", () => response.destroy())
    .pipe(response);
}

/// Starts serving; resolves to { server, url } once it listens.
/// mounts: [{ prefix: "/", dir }, { prefix: "/scripts/", dir }, ...]; longer prefixes win.
export function serve({ mounts, port = 0, host = "127.0.0.1" }) {
  const sorted = mounts
    .map(({ prefix, dir }) => ({ prefix, dir: path.resolve(dir) }))
    .sort((a, b) => b.prefix.length - a.prefix.length);
  const server = createServer((request, response) => {
    answer(sorted, request, response).catch(() => {
      if (!response.headersSent) response.writeHead(500, kIsolation);
      response.end();
    });
  });
  return new Promise((done, fail) => {
    server.once("error", fail);
    server.listen(port, host, () => {
      const { port: bound } = server.address();
      done({ server, url: `http://${host}:${bound}/` });
    });
  });
}

function parseArguments(argv) {
  const options = { root: "build/web", port: 8080, mounts: [] };
  for (let i = 0; i < argv.length; ++i) {
    const word = argv[i];
    if (word === "--port") {
      options.port = Number(argv[++i]);
      if (!Number.isInteger(options.port) || options.port < 0 || options.port > 65535) {
        throw new Error(`not a port: ${argv[i]}`);
      }
    } else if (word === "--mount") {
      const [prefix, dir] = (argv[++i] ?? "").split("=");
      if (!prefix?.startsWith("/") || !dir) throw new Error("usage: --mount /PREFIX=DIR");
      options.mounts.push({ prefix: prefix.replace(/\/?$/, "/"), dir });
    } else if (word.startsWith("-")) {
      throw new Error(`unknown option: ${word}`);
    } else {
      options.root = word;
    }
  }
  options.mounts.push({ prefix: "/", dir: options.root });
  return options;
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  let options;
  try {
    options = parseArguments(process.argv.slice(2));
  } catch (error) {
    console.error(`web-serve: ${error.message}`);
    console.error("usage: node scripts/web-serve.mjs [DIR] [--port N] [--mount /PREFIX=DIR]...");
    process.exit(2);
  }
  const { url } = await serve(options).catch((error) => {
    console.error(`web-serve: ${error.message}`);
    process.exit(1);
  });
  console.log(`serving ${path.resolve(options.root)} at ${url}`);
}
