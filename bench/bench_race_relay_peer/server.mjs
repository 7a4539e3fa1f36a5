// The peer reference of the race relay benchmark: a Colyseus room of two that passes every
// message of one player to the other, as the relay does. Started by bench_race_relay.sh from
// the folder its npm install made (PORT in the environment; prints "listening on PORT").
import { Server, Room } from "@colyseus/core";
import { WebSocketTransport } from "@colyseus/ws-transport";

class RaceRoom extends Room {
  maxClients = 2;
  onCreate() {
    const forward = (type) => (client, bytes) => {
      for (const other of this.clients) {
        if (other !== client) other.sendBytes(type, bytes);
      }
    };
    this.onMessageBytes("pic", forward("pic"));
    this.onMessageBytes("call", forward("call"));
  }
}

const port = Number(process.env.PORT || 2567);
const server = new Server({ transport: new WebSocketTransport() });
server.define("race", RaceRoom);
await server.listen(port, "127.0.0.1");
console.log(`listening on ${port}`);
process.on("SIGTERM", () => process.exit(0));
