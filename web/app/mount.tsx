import { StrictMode, type ReactNode } from 'react';
import { createRoot } from 'react-dom/client';
import { InputContextMenu } from '../components/input-menu';
import { initTextResource } from '../locales';
import { installDevConsoleHandle } from '../platform/devConsole';
import { ThemeRoot } from '../platform/theme/ThemeRoot';
import './boot.css';

// The text resource is set up when the shared page script loads, before anything renders.
initTextResource();
installDevConsoleHandle();

/** Renders `content` inside the theme into the page's #root element, replacing the loading text. */
export function mountPage(content: ReactNode): void {
  const container = document.getElementById('root');
  if (container === null) throw new Error('page has no #root element');
  createRoot(container).render(
    <StrictMode>
      <ThemeRoot>
        {content}
        <InputContextMenu />
      </ThemeRoot>
    </StrictMode>,
  );
}
