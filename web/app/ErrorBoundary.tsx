// A render error anywhere below replaces the page with the boot fallback, for good.

import { Component, type ErrorInfo, type ReactNode } from 'react';
import { failureText, showBootFallbackError } from './boot/bootFallback';

interface State {
  readonly failed: boolean;
}

export class ErrorBoundary extends Component<{ children?: ReactNode }, State> {
  override state: State = { failed: false };

  static getDerivedStateFromError(): State {
    return { failed: true };
  }

  override componentDidCatch(error: unknown, info: ErrorInfo): void {
    const parts = [failureText(error), info.componentStack ?? ''].map((part) => part.trim()).filter((part) => part !== '');
    showBootFallbackError(parts.join('\n'));
  }

  override render(): ReactNode {
    return this.state.failed ? null : this.props.children;
  }
}
