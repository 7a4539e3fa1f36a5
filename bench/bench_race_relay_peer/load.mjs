// The load of the race relay benchmark against the Colyseus peer, through its own client
// library (@colyseus/sdk): ROOMS rooms of two players, each sending 20 pictures of 3 KB and
// one call a second; both players of a room live in this process, so one clock stamps the
// send and the arrival. Prints "sent= received= " and writes the latencies (ms), one a line,
// to OUT.
import { Client } from "@colyseus/sdk";
import { writeFileSync } from "node:fs";

const port = Number(process.env.PORT);
const rooms = Number(process.env.ROOMS);
const seconds = Number(process.env.SECONDS || 5);
const warmup = Number(process.env.WARMUP || 2);
const out = process.env.OUT;
const client = new Client(`http://127.0.0.1:${port}`);

let measuring = false;
let sent = 0;
let received = 0;
const latencies = [];
const picture = new Uint8Array(3000).fill(0x5a);
const call = new Uint8Array(24);

function stamp(bytes) {
  new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength).setFloat64(0, performance.now(), true);
  return bytes;
}
function arrived(bytes) {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const at = view.getFloat64(0, true);
  if (measuring) {
    latencies.push(performance.now() - at);
    received++;
  }
}

const players = [];
for (let r = 0; r < rooms; r++) {
  const a = await client.create("race");
  const b = await client.joinById(a.roomId);
  players.push(a, b);
}
for (const room of players) {
  room.onMessage("pic", arrived);
  room.onMessage("call", arrived);
  setTimeout(() => {
    setInterval(() => {
      room.sendBytes("pic", stamp(picture));
      if (measuring) sent++;
    }, 50);
  }, Math.random() * 50);
  setTimeout(() => {
    setInterval(() => {
      room.sendBytes("call", stamp(call));
      if (measuring) sent++;
    }, 1000);
  }, Math.random() * 1000);
}
await new Promise((done) => setTimeout(done, warmup * 1000));
measuring = true;
await new Promise((done) => setTimeout(done, seconds * 1000));
measuring = false;
await new Promise((done) => setTimeout(done, 300));
writeFileSync(out, latencies.map((v) => v.toFixed(4)).join("\n") + "\n");
console.log(`sent=${sent} received=${received}`);
process.exit(0);
