// The module generated at build time by ./vitePlugin.ts from the host's SQL files.
declare module 'virtual:kelpa-migrations' {
  const migrations: readonly {
    readonly version: number;
    readonly description: string;
    readonly statements: readonly string[];
  }[];
  export default migrations;
}
