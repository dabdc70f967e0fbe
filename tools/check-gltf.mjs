// Runs the Khronos glTF validator on every file named on the command line and prints its
// findings; exits 1 when any file has an error.
import { readFile } from "node:fs/promises";
import { createRequire } from "node:module";

const validator = createRequire(import.meta.url)("gltf-validator");
const severities = ["error", "warning", "info", "hint"];
let failed = false;

for (const file of process.argv.slice(2)) {
  const bytes = new Uint8Array(await readFile(file));
  let report;
  try {
    report = await validator.validateBytes(bytes, { uri: file, maxIssues: 50 });
  } catch (error) {
    console.log(`${file}: not readable: ${error}`);
    failed = true;
    continue;
  }
  const { numErrors, numWarnings, messages } = report.issues;
  const info = report.info || {};
  console.log(`${file}: ${numErrors} errors, ${numWarnings} warnings, ` +
              `${info.totalTriangleCount ?? "?"} triangles, ${info.materialCount ?? "?"} materials`);
  for (const m of messages) {
    if (m.severity <= 1) console.log(`  ${severities[m.severity]} ${m.code} ${m.pointer ?? ""}: ${m.message}`);
  }
  if (numErrors > 0) failed = true;
}
process.exit(failed ? 1 : 0);
