// The web view never shows its own context menu: the pages show their own.

export function suppressNativeContextMenu(doc: Document = document): void {
  doc.addEventListener(
    'contextmenu',
    (event) => {
      if (event.target instanceof Element) event.preventDefault();
    },
    true,
  );
}
