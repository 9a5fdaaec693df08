// The module made by ./vitePlugin.ts: the address the pages load the icon font from.
declare module 'virtual:kelpa-icon-font' {
  const url: string;
  export default url;
}
