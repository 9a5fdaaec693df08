import { StrictMode, type ReactNode } from 'react';
import { createRoot } from 'react-dom/client';
import { currentWindowLabel } from '../platform/host';
import './boot.css';

/** The label shown for the page's window; a plain browser has no host to name it. */
export function displayedWindowLabel(): string {
  return currentWindowLabel() ?? 'browser';
}

/** Renders `content` into the page's #root element, replacing the static loading text. */
export function mountPage(content: ReactNode): void {
  const container = document.getElementById('root');
  if (container === null) throw new Error('page has no #root element');
  createRoot(container).render(<StrictMode>{content}</StrictMode>);
}
